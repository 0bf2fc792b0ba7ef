/*
 * Calls static Java methods by class and method name, and converts strings between standard UTF-8
 * and Java's form. attach fills the class table; a call then gets its thread's environment,
 * resolves class and method through find, converts the arguments with toJni, calls, clears an
 * exception and drops the strings it made. _lock guards the class and method tables, and find
 * releases it before the host's method is called.
 */
#include "platform/host/JniHost.h"

namespace engine {

namespace {
JniHost* instance = nullptr;
constexpr jint kVersion = JNI_VERSION_1_6;
} // namespace

JniHost* JniHost::getInstance() { return instance; }

JniHost* JniHost::attach(JavaVM* vm, JNIEnv* env, const std::string& package,
                         const std::vector<std::string>& classNames) {
    if (!vm || !env) return nullptr;
    // Created once and kept, so a pointer handed out earlier stays valid when attach runs again.
    if (!instance) instance = new JniHost();
    std::lock_guard<std::mutex> lock(instance->_lock);
    instance->_vm = vm;
    // Global references keep their classes loaded until deleted, so they go before the table is
    // emptied. The method ids are dropped too, because they belong to those classes.
    for (auto& [name, cls] : instance->_classes) env->DeleteGlobalRef(cls);
    instance->_classes.clear();
    instance->_methods.clear();
    for (const std::string& name : classNames) {
        // Package "com/example/app" and name "Host" look up "com/example/app/Host", while the
        // table is keyed by the short name that callers pass.
        const std::string path = package.empty() ? name : package + "/" + name;
        jclass local = env->FindClass(path.c_str());
        if (!local) {
            // A host without this class: its calls do nothing.
            env->ExceptionClear();
            continue;
        }
        // FindClass returns a local reference, which is bound to this thread and native call. The
        // global one outlives both and works on other threads.
        instance->_classes[name] = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
    }
    HostBackend::install(instance);
    return instance;
}

JNIEnv* JniHost::env() {
    if (!_vm) return nullptr;
    JNIEnv* e = nullptr;
    const jint got = _vm->GetEnv(reinterpret_cast<void**>(&e), kVersion);
    if (got == JNI_OK) return e;
    if (got != JNI_EDETACHED) return nullptr;
    // Being detached is the one GetEnv failure that attaching can mend. A daemon thread does not
    // hold up the VM's shutdown, and since the thread stays attached, its next call is answered by
    // GetEnv.
    if (_vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&e), nullptr) != JNI_OK) return nullptr;
    return e;
}

bool JniHost::find(JNIEnv* e, const std::string& className, const std::string& method, const std::string& signature,
                   jclass& cls, jmethodID& id) {
    std::lock_guard<std::mutex> lock(_lock);
    auto c = _classes.find(className);
    if (c == _classes.end()) return false;
    cls = c->second;
    // The signature is part of the key because overloads share class and method name.
    const auto key = std::make_tuple(className, method, signature);
    auto m = _methods.find(key);
    if (m == _methods.end()) {
        jmethodID found = e->GetStaticMethodID(cls, method.c_str(), signature.c_str());
        // A method the host does not declare is remembered as missing.
        if (!found) e->ExceptionClear();
        m = _methods.emplace(key, found).first;
    }
    id = m->second;
    return id != nullptr;
}

// A jvalue is a union without a type tag, so the member filled here has to agree with the
// signature built from the same arguments.
std::vector<jvalue> JniHost::toJni(JNIEnv* e, const Values& args, std::vector<jobject>& made) {
    std::vector<jvalue> out(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (const int* n = std::get_if<int>(&args[i])) out[i].i = static_cast<jint>(*n);
        else if (const bool* b = std::get_if<bool>(&args[i])) out[i].z = *b ? JNI_TRUE : JNI_FALSE;
        else {
            jstring s = newString(e, std::get<std::string>(args[i]));
            out[i].l = s;
            made.push_back(s);
        }
    }
    return out;
}

// Deletes the strings right after the call, since on a natively attached thread local references
// would pile up until it detaches. Null entries stand for strings that could not be made.
void JniHost::drop(JNIEnv* e, std::vector<jobject>& made) {
    for (jobject o : made)
        if (o) e->DeleteLocalRef(o);
    made.clear();
}

void JniHost::callStaticVoid(const std::string& className, const std::string& method, Values args) {
    JNIEnv* e = env();
    jclass cls = nullptr;
    jmethodID id = nullptr;
    if (!e || !find(e, className, method, signatureOf(args, 'V'), cls, id)) return;
    std::vector<jobject> made;
    const std::vector<jvalue> values = toJni(e, args, made);
    e->CallStaticVoidMethodA(cls, id, values.data());
    // What the host throws stays with the host.
    if (e->ExceptionCheck()) e->ExceptionClear();
    drop(e, made);
}

bool JniHost::callStaticBool(const std::string& className, const std::string& method, Values args) {
    JNIEnv* e = env();
    jclass cls = nullptr;
    jmethodID id = nullptr;
    if (!e || !find(e, className, method, signatureOf(args, 'Z'), cls, id)) return false;
    std::vector<jobject> made;
    const std::vector<jvalue> values = toJni(e, args, made);
    jboolean answer = e->CallStaticBooleanMethodA(cls, id, values.data());
    if (e->ExceptionCheck()) {
        e->ExceptionClear();
        // After an exception the returned value means nothing, so it is replaced.
        answer = JNI_FALSE;
    }
    drop(e, made);
    return answer == JNI_TRUE;
}

std::string JniHost::text(JNIEnv* e, jstring s) {
    if (!e || !s) return {};
    const char* chars = e->GetStringUTFChars(s, nullptr);
    if (!chars) {
        e->ExceptionClear();
        return {};
    }
    // The VM's UTF-8 writes NUL as C0 80 and a character beyond the basic
    // plane as its two surrogates, three bytes each: made standard here.
    std::string out;
    const auto* p = reinterpret_cast<const unsigned char*>(chars);
    // Text in this encoding has no zero byte before its terminator, so the loop ends there, and
    // the && chains below stop at it before looking any further ahead.
    for (std::size_t i = 0; p[i]; ++i) {
        if (p[i] == 0xC0 && p[i + 1] == 0x80) {
            out += '\0';
            ++i;
        } else if (p[i] == 0xED && (p[i + 1] & 0xF0) == 0xA0 && p[i + 2] && p[i + 3] == 0xED &&
                   (p[i + 4] & 0xF0) == 0xB0 && p[i + 5]) {
            // U+1F600 arrives as ED A0 BD ED B8 80: hi is D83D, lo is DE00, cp is 0x10000 + 0xF400
            // + 0x200, and F0 9F 98 80 is written.
            const char32_t hi = 0xD800 + ((p[i + 1] & 0x0F) << 6) + (p[i + 2] & 0x3F);
            const char32_t lo = 0xDC00 + ((p[i + 4] & 0x0F) << 6) + (p[i + 5] & 0x3F);
            const char32_t cp = 0x10000 + ((hi - 0xD800) << 10) + (lo - 0xDC00);
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
            // Five here and one from the loop header step over all six bytes.
            i += 5;
        } else {
            out += static_cast<char>(p[i]);
        }
    }
    e->ReleaseStringUTFChars(s, chars);
    return out;
}

jstring JniHost::newString(JNIEnv* e, const std::string& utf8) {
    // Through UTF-16: the VM's own UTF-8 differs from the standard one for
    // NUL and characters beyond the basic plane, and takes no broken bytes.
    std::vector<jchar> units;
    // One unit per byte is enough: even a four-byte character gives only two units.
    units.reserve(utf8.size());
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        // The leading byte's high bits give the length. A stray continuation byte, or F8 and
        // above, gets length 0 and counts as broken.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = len > 0 && i + len <= n;
        for (std::size_t k = 1; ok && k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past the last plane are broken too.
        static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        // C0 AF has length 2 but decodes to 0x2F, below the 0x80 that two bytes must reach, so it
        // is rejected.
        if (ok && (cp < kLeast[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            units.push_back(0xFFFD);
            // Only one byte is skipped, so a good character after a broken start survives: E2 41
            // becomes U+FFFD and "A".
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            // U+1F600 less 0x10000 is 0xF600, which splits into D83D and DE00.
            units.push_back(static_cast<jchar>(0xD800 + (cp >> 10)));
            units.push_back(static_cast<jchar>(0xDC00 + (cp & 0x3FF)));
        } else {
            units.push_back(static_cast<jchar>(cp));
        }
        i += len;
    }
    jstring s = e->NewString(units.data(), static_cast<jsize>(units.size()));
    // The caller gets null with no exception pending, so it can go on making JNI calls.
    if (!s) e->ExceptionClear();
    return s;
}

} // namespace engine

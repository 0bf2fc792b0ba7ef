#pragma once

#include <jni.h>

#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "platform/host/HostBackend.h"

namespace engine {

// The host application in a Java VM: each call is a static method of one of
// the host's classes, called through JNI from the calling thread (attached
// to the VM when it is not yet). A class, method or signature the host lacks,
// and an exception the host throws, end the call quietly: a void call does
// nothing, a bool call answers false.
class JniHost : public HostBackend {
public:
    // Caches the VM and global references to the host's classes, looked up
    // now with the class loader of the thread loading the library (a thread
    // attached later finds only the system classes), and installs the
    // backing. `package` is slash-separated ("com/example/app"). Called from
    // JNI_OnLoad; a second call looks the classes up again.
    static JniHost* attach(JavaVM* vm, JNIEnv* env, const std::string& package,
                           const std::vector<std::string>& classNames);
    // Null before attach.
    static JniHost* getInstance();

    void callStaticVoid(const std::string& className, const std::string& method, Values args = {}) override;
    bool callStaticBool(const std::string& className, const std::string& method, Values args = {}) override;

    // The text of a Java string as UTF-8; "" for a null string or env.
    static std::string text(JNIEnv* env, jstring s);
    // A Java string of UTF-8 text; bytes that are no UTF-8 become U+FFFD.
    static jstring newString(JNIEnv* env, const std::string& utf8);

private:
    JniHost() = default;

    // The calling thread's environment, attaching it as a daemon when needed.
    JNIEnv* env();
    // Class and method of a call, or false when the host has none.
    bool find(JNIEnv* env, const std::string& className, const std::string& method, const std::string& signature,
              jclass& cls, jmethodID& id);
    // Arguments as JNI values; the strings made are local references to delete.
    static std::vector<jvalue> toJni(JNIEnv* env, const Values& args, std::vector<jobject>& made);
    static void drop(JNIEnv* env, std::vector<jobject>& made);

    JavaVM* _vm = nullptr;
    std::mutex _lock;
    std::map<std::string, jclass> _classes;
    std::map<std::tuple<std::string, std::string, std::string>, jmethodID> _methods;
};

} // namespace engine

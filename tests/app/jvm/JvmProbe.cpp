// Native side of the test host's Probe class, linked only into the test
// library: it makes the game do what its panels would (ask for a video) and
// reads back what the host's answers changed.
#include <jni.h>

#include <string>

#include "bridge/HostExports.h"
#include "bridge/Mgr_Ads.h"
#include "bridge/Mgr_Remote.h"
#include "bridge/Mgr_Stats.h"
#include "platform/host/JniHost.h"

namespace {

JavaVM* vm = nullptr;
jclass probeClass = nullptr;

// Tells the Java side on the thread the grant runs on.
void reportGrant(int result) {
    JNIEnv* env = nullptr;
    if (!vm || vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return;
    jmethodID granted = env->GetStaticMethodID(probeClass, "granted", "(I)V");
    if (granted) env->CallStaticVoidMethod(probeClass, granted, static_cast<jint>(result));
    if (env->ExceptionCheck()) env->ExceptionClear();
}

} // namespace

TT_HOST_API void TT_HOST_EXPORT(Probe, requestVideo)(JNIEnv* env, jclass cls, jstring placement) {
    if (!probeClass) {
        env->GetJavaVM(&vm);
        probeClass = static_cast<jclass>(env->NewGlobalRef(cls));
    }
    Mgr_Ads::getInstance()->showRewardedVideo(engine::JniHost::text(env, placement), reportGrant);
}

TT_HOST_API jboolean TT_HOST_EXPORT(Probe, isVideoReady)(JNIEnv*, jclass) {
    return Mgr_Ads::getInstance()->isVideoReceived() ? JNI_TRUE : JNI_FALSE;
}

TT_HOST_API void TT_HOST_EXPORT(Probe, fetch)(JNIEnv* env, jclass, jstring key) {
    Mgr_Remote::getInstance()->fetchRemoteConfig(engine::JniHost::text(env, key));
}

TT_HOST_API jstring TT_HOST_EXPORT(Probe, settings)(JNIEnv* env, jclass) {
    const Mgr_Remote* r = Mgr_Remote::getInstance();
    const std::string text = std::to_string(r->getLevelTrigger()) + "," + std::to_string(r->getTimesTrigger()) + "," +
                             std::to_string(r->getAdmobRatio()) + "," + std::to_string(r->getUnityRatio()) + "," +
                             std::to_string(r->getFbRatio());
    return engine::JniHost::newString(env, text);
}

TT_HOST_API void TT_HOST_EXPORT(Probe, sendStats)(JNIEnv* env, jclass, jstring wish) {
    Mgr_Stats* stats = Mgr_Stats::getInstance();
    stats->statsGameInfo(12, 1, 2, 4, 3, 0, 0);
    stats->statsLevelState(1, 499);
    stats->statsLevelState(1, 500);
    stats->statsTheme(3);
    stats->statsWish(engine::JniHost::text(env, wish));
}

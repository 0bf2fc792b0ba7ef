/*
 * Carries the host's answers to the ads, remote and social managers. An answer arrives either from
 * the VM through an exported function or as a value list through a handler registered with
 * HostBridge. For the int and void callbacks the handler calls the same exported function, so both
 * routes share one path from there on. Each path ends in onGameThread, which keeps the managers,
 * whose instances are made without a lock, on the game's thread. The last functions give the host
 * the names it needs to find the exports.
 */
#include "bridge/HostExports.h"

#include <functional>
#include <utility>

#include "bridge/Mgr_Ads.h"
#include "bridge/Mgr_Remote.h"
#include "bridge/Mgr_Social.h"
#include "platform/host/HostBridge.h"
#include "platform/host/JniHost.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scheduler.h"

namespace {

// What is passed here may run after the caller has returned, so it must own its data: the lambdas
// below capture by value and look the manager up only when they run.
void onGameThread(std::function<void()> fn) {
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(fn));
}

} // namespace

void TT_HOST_EXPORT(AdsManager, nativeVideoCallback)(JNIEnv*, jclass, jint result) {
    onGameThread([result] { Mgr_Ads::getInstance()->onVideoCallback(result); });
}

void TT_HOST_EXPORT(AdsManager, nativeInterCallback)(JNIEnv*, jclass, jint result) {
    onGameThread([result] { Mgr_Ads::getInstance()->onInterCallback(result); });
}

void TT_HOST_EXPORT(AdsManager, nativeUpdateBanner)(JNIEnv*, jclass) {
    onGameThread([] { Mgr_Ads::getInstance()->hideBannerAds(); });
}

void TT_HOST_EXPORT(AdsManager, nativeUpdateNative)(JNIEnv*, jclass) {
    onGameThread([] { Mgr_Ads::getInstance()->updateNativeAds(); });
}

void TT_HOST_EXPORT(RemoteManager, nativeFetchCallback)(JNIEnv* env, jclass, jstring key, jstring json) {
    // Read on the calling thread: the strings are the VM's only during the call.
    HostExports::fetchCallback(engine::JniHost::text(env, key), engine::JniHost::text(env, json));
}

void TT_HOST_EXPORT(SocialManager, nativeLoginCallback)(JNIEnv*, jclass, jint result) {
    onGameThread([result] { Mgr_Social::getInstance()->onLoginCallback(result); });
}

void HostExports::fetchCallback(const std::string& key, const std::string& json) {
    // Copies of both texts, since the references may be gone by the time this runs.
    onGameThread([key, json] { Mgr_Remote::getInstance()->fetchCallback(key, json); });
}

namespace {

using engine::HostBridge;

// One int, or nothing happens.
HostBridge::Handler intHandler(void (*fn)(JNIEnv*, jclass, jint)) {
    // The null environment and class are allowed because the int exports leave both parameters
    // unnamed and unread. With a handler for nativeVideoCallback, {1} calls it with 1, while {} or
    // {"1"} is dropped.
    return [fn](const HostBridge::Values& args) {
        if (args.size() == 1 && std::holds_alternative<int>(args[0])) fn(nullptr, nullptr, std::get<int>(args[0]));
    };
}

// Arguments are ignored, however many come.
HostBridge::Handler voidHandler(void (*fn)(JNIEnv*, jclass)) {
    return [fn](const HostBridge::Values&) { fn(nullptr, nullptr); };
}

} // namespace

void HostExports::registerAds() {
    HostBridge* host = HostBridge::getInstance();
    host->registerCallback("AdsManager", "nativeVideoCallback", intHandler(&TT_HOST_EXPORT(AdsManager, nativeVideoCallback)));
    host->registerCallback("AdsManager", "nativeInterCallback", intHandler(&TT_HOST_EXPORT(AdsManager, nativeInterCallback)));
    host->registerCallback("AdsManager", "nativeUpdateBanner", voidHandler(&TT_HOST_EXPORT(AdsManager, nativeUpdateBanner)));
    host->registerCallback("AdsManager", "nativeUpdateNative", voidHandler(&TT_HOST_EXPORT(AdsManager, nativeUpdateNative)));
}

void HostExports::registerRemote() {
    // Goes round the exported function, which needs a real environment to read its jstrings; these
    // texts are already std::string.
    HostBridge::getInstance()->registerCallback("RemoteManager", "nativeFetchCallback", [](const HostBridge::Values& args) {
        if (args.size() != 2 || !std::holds_alternative<std::string>(args[0]) ||
            !std::holds_alternative<std::string>(args[1]))
            return;
        fetchCallback(std::get<std::string>(args[0]), std::get<std::string>(args[1]));
    });
}

void HostExports::registerSocial() {
    HostBridge::getInstance()->registerCallback("SocialManager", "nativeLoginCallback",
                                                intHandler(&TT_HOST_EXPORT(SocialManager, nativeLoginCallback)));
}

// For "AdsManager" and "nativeVideoCallback" with the default package this gives
// "Java_com_tiletray_game_AdsManager_nativeVideoCallback". It must match what TT_HOST_EXPORT
// pastes together, or the VM cannot find the function by name.
std::string HostExports::symbolName(const std::string& className, const std::string& method) {
    return std::string("Java_") + TT_HOST_TEXT(TT_HOST_PACKAGE) + "_" + className + "_" + method;
}

const std::vector<std::string>& HostExports::hostClasses() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<std::string> classes{"AdsManager", "RemoteManager", "SocialManager", "StatsManager"};
    return classes;
}

std::string HostExports::packagePath() {
    // "com_tiletray_game" becomes "com/tiletray/game".
    std::string path = TT_HOST_TEXT(TT_HOST_PACKAGE);
    // Package parts are letters and digits only, so each "_" was a ".".
    for (char& c : path)
        if (c == '_') c = '/';
    return path;
}

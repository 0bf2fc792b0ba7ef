#include "bridge/HostExports.h"

#include "bridge/Mgr_Ads.h"
#include "bridge/Mgr_Remote.h"
#include "bridge/Mgr_Social.h"
#include "platform/host/HostBridge.h"

void TT_HOST_EXPORT(AdsManager, nativeVideoCallback)(void*, void*, int result) {
    Mgr_Ads::getInstance()->onVideoCallback(result);
}

void TT_HOST_EXPORT(AdsManager, nativeInterCallback)(void*, void*, int result) {
    Mgr_Ads::getInstance()->onInterCallback(result);
}

void TT_HOST_EXPORT(AdsManager, nativeUpdateBanner)(void*, void*) { Mgr_Ads::getInstance()->hideBannerAds(); }

void TT_HOST_EXPORT(AdsManager, nativeUpdateNative)(void*, void*) { Mgr_Ads::getInstance()->updateNativeAds(); }

void TT_HOST_EXPORT(RemoteManager, nativeFetchCallback)(void*, void*, const char* key, const char* json) {
    Mgr_Remote::getInstance()->fetchCallback(key ? key : "", json ? json : "");
}

void TT_HOST_EXPORT(SocialManager, nativeLoginCallback)(void*, void*, int result) {
    Mgr_Social::getInstance()->onLoginCallback(result);
}

namespace {

using engine::HostBridge;

// One int, or nothing happens.
HostBridge::Handler intHandler(void (*fn)(void*, void*, int)) {
    return [fn](const HostBridge::Values& args) {
        if (args.size() == 1 && std::holds_alternative<int>(args[0])) fn(nullptr, nullptr, std::get<int>(args[0]));
    };
}

HostBridge::Handler voidHandler(void (*fn)(void*, void*)) {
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
    HostBridge::getInstance()->registerCallback("RemoteManager", "nativeFetchCallback", [](const HostBridge::Values& args) {
        if (args.size() != 2 || !std::holds_alternative<std::string>(args[0]) ||
            !std::holds_alternative<std::string>(args[1]))
            return;
        TT_HOST_EXPORT(RemoteManager, nativeFetchCallback)
        (nullptr, nullptr, std::get<std::string>(args[0]).c_str(), std::get<std::string>(args[1]).c_str());
    });
}

void HostExports::registerSocial() {
    HostBridge::getInstance()->registerCallback("SocialManager", "nativeLoginCallback",
                                                intHandler(&TT_HOST_EXPORT(SocialManager, nativeLoginCallback)));
}

std::string HostExports::symbolName(const std::string& className, const std::string& method) {
    return std::string("Java_") + TT_HOST_TEXT(TT_HOST_PACKAGE) + "_" + className + "_" + method;
}

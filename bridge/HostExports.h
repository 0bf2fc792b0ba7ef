#pragma once

#include <string>

// The callbacks the host application calls. They are exported with C linkage
// under the platform's native-method names, "Java_<package>_<class>_<method>",
// where <package> is the host's package with "." written as "_" (the build
// setting TT_HOST_PACKAGE). This is the one place that spells the rule.
#ifndef TT_HOST_PACKAGE
#define TT_HOST_PACKAGE com_tiletray_game
#endif
#define TT_HOST_NAME_JOIN(pkg, cls, method) Java_##pkg##_##cls##_##method
#define TT_HOST_NAME_EXPAND(pkg, cls, method) TT_HOST_NAME_JOIN(pkg, cls, method)
#define TT_HOST_EXPORT(cls, method) TT_HOST_NAME_EXPAND(TT_HOST_PACKAGE, cls, method)
#define TT_HOST_TEXT_(x) #x
#define TT_HOST_TEXT(x) TT_HOST_TEXT_(x)

#define TT_HOST_API extern "C" __attribute__((visibility("default")))

// The first two arguments are the host runtime's environment and class; the
// game does not use them. Texts arrive as NUL-terminated UTF-8; null is "".
TT_HOST_API void TT_HOST_EXPORT(AdsManager, nativeVideoCallback)(void* env, void* clazz, int result);
TT_HOST_API void TT_HOST_EXPORT(AdsManager, nativeInterCallback)(void* env, void* clazz, int result);
TT_HOST_API void TT_HOST_EXPORT(AdsManager, nativeUpdateBanner)(void* env, void* clazz);
TT_HOST_API void TT_HOST_EXPORT(AdsManager, nativeUpdateNative)(void* env, void* clazz);
TT_HOST_API void TT_HOST_EXPORT(RemoteManager, nativeFetchCallback)(void* env, void* clazz, const char* key,
                                                                    const char* json);
TT_HOST_API void TT_HOST_EXPORT(SocialManager, nativeLoginCallback)(void* env, void* clazz, int result);

// Hands the exported callbacks to the host stand-in, so that what it
// delivers reaches them: ints for the int callbacks, two texts for the
// fetch; values of another shape are dropped.
class HostExports {
public:
    static void registerAds();
    static void registerRemote();
    static void registerSocial();

    // The exported name of a callback, e.g. for the host's registration table.
    static std::string symbolName(const std::string& className, const std::string& method);
};

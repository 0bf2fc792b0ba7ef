#pragma once

#include <jni.h>

#include <string>
#include <vector>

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

// Each may be called on any thread: on the game's thread it runs at once,
// from another it runs on the game's thread in the next frame step (host
// SDKs answer on their own threads). The environment and class are the VM's
// and are not used otherwise; a null string reads as "".
TT_HOST_API void TT_HOST_EXPORT(AdsManager, nativeVideoCallback)(JNIEnv* env, jclass clazz, jint result);
TT_HOST_API void TT_HOST_EXPORT(AdsManager, nativeInterCallback)(JNIEnv* env, jclass clazz, jint result);
TT_HOST_API void TT_HOST_EXPORT(AdsManager, nativeUpdateBanner)(JNIEnv* env, jclass clazz);
TT_HOST_API void TT_HOST_EXPORT(AdsManager, nativeUpdateNative)(JNIEnv* env, jclass clazz);
TT_HOST_API void TT_HOST_EXPORT(RemoteManager, nativeFetchCallback)(JNIEnv* env, jclass clazz, jstring key,
                                                                    jstring json);
TT_HOST_API void TT_HOST_EXPORT(SocialManager, nativeLoginCallback)(JNIEnv* env, jclass clazz, jint result);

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

    // The host's classes, named without the package, and the package as
    // the VM spells it ("com/example/app").
    static const std::vector<std::string>& hostClasses();
    static std::string packagePath();

    // The remote settings' answer on the game's thread, whichever host delivered it.
    static void fetchCallback(const std::string& key, const std::string& json);
};

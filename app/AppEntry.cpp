#include "app/AppEntry.h"

#include <jni.h>

#include <memory>

#include "bridge/HostExports.h"
#include "platform/base/Log.h"
#include "platform/host/JniEngine.h"
#include "platform/host/JniHost.h"

namespace {

std::unique_ptr<GameApplication>& holder() {
    static std::unique_ptr<GameApplication> app;
    return app;
}

} // namespace

void applicationInit() {
    engine::log("main", "application init");
    holder().reset();
    holder() = std::make_unique<GameApplication>();
}

GameApplication* heldApplication() { return holder().get(); }

void releaseApplication() { holder().reset(); }

// A Java VM loading the library: the game's calls to the host go to the
// host's classes from now on, and the engine class's natives are bound.
extern "C" __attribute__((visibility("default"))) jint JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (!vm || vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK || !env) return JNI_ERR;
    const std::string package = HostExports::packagePath();
    engine::JniHost::attach(vm, env, package, HostExports::hostClasses());
    engine::JniEngine::registerNatives(env, package + "/Engine", &applicationInit);
    return JNI_VERSION_1_6;
}

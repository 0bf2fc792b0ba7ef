/*
 * Lets a Java class start and drive the game through four native functions bound at load time.
 * registerNatives stores the entry, and nativeInit later prepares paths, scheduler and view before
 * calling it. The entry is expected to leave an Application behind, whose launch result goes back
 * to Java. Stepping, pausing and resuming do nothing while there is no Application, so nativeInit
 * has to come first.
 */
#include "platform/host/JniEngine.h"

#include "platform/base/Application.h"
#include "platform/host/JniHost.h"
#include "platform/io/FileUtils.h"
#include "platform/scene/Director.h"
#include "platform/scene/GLView.h"
#include "platform/scene/Scheduler.h"

namespace engine {

namespace {

JniEngine::Entry gameEntry = nullptr;

jboolean JNICALL nativeInit(JNIEnv* env, jclass, jstring assetRoot, jstring writablePath, jint width, jint height) {
    // Refused before anything is touched: without an entry there is nothing to start, and an
    // existing Application means the game was started already.
    if (!gameEntry || Application::getInstance()) return JNI_FALSE;
    FileUtils* files = FileUtils::getInstance();
    const std::string assets = JniHost::text(env, assetRoot);
    const std::string writable = JniHost::text(env, writablePath);
    if (!assets.empty()) files->setDefaultAssetRoot(assets);
    if (!writable.empty()) files->setWritablePath(writable);
    Director* director = Director::getInstance();
    // The frame steps run on this thread from now on.
    director->getScheduler()->setMainThread();
    // Each axis falls back by itself: width 0 with height 1280 gives 540 by 1280.
    const float w = width > 0 ? static_cast<float>(width) : 540.0f;
    const float h = height > 0 ? static_cast<float>(height) : 960.0f;
    if (!director->getOpenGLView()) director->setOpenGLView(GLView::createWithRect("game", Rect(0, 0, w, h)));
    gameEntry();
    // The entry returns nothing, so the instance it created is the only sign that it worked.
    Application* app = Application::getInstance();
    if (!app) return JNI_FALSE;
    app->initGLContextAttrs();
    return app->applicationDidFinishLaunching() ? JNI_TRUE : JNI_FALSE;
}

void JNICALL nativeStep(JNIEnv*, jclass, jint frames) {
    if (frames > 0 && Application::getInstance()) Director::getInstance()->stepFrames(frames);
}

void JNICALL nativePause(JNIEnv*, jclass) {
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

void JNICALL nativeResume(JNIEnv*, jclass) {
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
}

} // namespace

bool JniEngine::registerNatives(JNIEnv* env, const std::string& className, Entry entry) {
    if (!env) return false;
    jclass cls = env->FindClass(className.c_str());
    if (!cls) {
        env->ExceptionClear();
        return false;
    }
    // Stored before the methods are bound, so that the entry is in place by the time Java can call
    // nativeInit.
    gameEntry = entry;
    const JNINativeMethod methods[] = {
        {const_cast<char*>("nativeInit"), const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;II)Z"),
         reinterpret_cast<void*>(&nativeInit)},
        {const_cast<char*>("nativeStep"), const_cast<char*>("(I)V"), reinterpret_cast<void*>(&nativeStep)},
        {const_cast<char*>("nativePause"), const_cast<char*>("()V"), reinterpret_cast<void*>(&nativePause)},
        {const_cast<char*>("nativeResume"), const_cast<char*>("()V"), reinterpret_cast<void*>(&nativeResume)},
    };
    const bool ok = env->RegisterNatives(cls, methods, sizeof methods / sizeof methods[0]) == JNI_OK;
    // A failed binding leaves a Java exception pending, which would otherwise surface in the
    // caller's Java code.
    if (!ok) env->ExceptionClear();
    env->DeleteLocalRef(cls);
    return ok;
}

} // namespace engine

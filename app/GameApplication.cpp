/*
 * Connects the engine's life-cycle hooks to Mgr_App: launch runs its onCreate, background its
 * onPause, foreground its onResume. These three hooks skip the shell when getInstance gives null,
 * and launch reports true even then.
 */
#include "app/GameApplication.h"

#include "app/Mgr_App.h"
#include "platform/scene/Director.h"
#include "platform/base/GLContextAttrs.h"

GameApplication::GameApplication() = default;
GameApplication::~GameApplication() = default;

void GameApplication::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.red = 8;
    attrs.green = 8;
    attrs.blue = 8;
    attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    attrs.multisamplingCount = 0;
    engine::GLContextAttrs::set(attrs);
}

bool GameApplication::applicationDidFinishLaunching() {
    if (Mgr_App* app = Mgr_App::getInstance()) app->onCreate();
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    if (Mgr_App* app = Mgr_App::getInstance()) app->onPause();
}

void GameApplication::applicationWillEnterForeground() {
    // The frame loop runs again before the managers resume, so the game's onResume finds it
    // started.
    engine::Director::getInstance()->startAnimation();
    if (Mgr_App* app = Mgr_App::getInstance()) app->onResume();
}

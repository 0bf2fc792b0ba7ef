/*
 * Sets up the view and runs the check scene; going to the background stops drawing and sound, and
 * coming back restarts both.
 */
#include "desktop/BackendCheckApp.h"

#include "desktop/BackendCheckScene.h"
#include "platform/audio/AudioEngine.h"
#include "platform/scene/Director.h"
#include "platform/scene/GLView.h"

using namespace engine;

namespace desktop {

bool BackendCheckApp::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    if (!view) {
        view = GLView::createWithRect("Tile Tray", Rect(0, 0, 540, 960));
        director->setOpenGLView(view);
    }
    const Size frame = view->getFrameSize();
    // 0.5625 is 9/16. A 540 x 960 window gives exactly that, so it is not wide and keeps the width
    // fixed. The height test comes first to avoid dividing by zero.
    const bool wide = frame.height > 0 && frame.width / frame.height > 0.5625f;
    view->setDesignResolutionSize(810, 1440, wide ? ResolutionPolicy::FIXED_HEIGHT : ResolutionPolicy::FIXED_WIDTH);
    director->setAnimationInterval(1.0f / 60);
    BackendCheckScene* scene = BackendCheckScene::create(_audioName);
    // Returning false reports a failed launch before any scene runs.
    if (!scene) return false;
    director->runWithScene(scene);
    return true;
}

void BackendCheckApp::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    AudioEngine::pauseAll();
}

void BackendCheckApp::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    AudioEngine::resumeAll();
}

}  // namespace desktop

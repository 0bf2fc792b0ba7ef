/*
 * Runs the game one frame step at a time and swaps scenes between steps. A replacement scene is
 * only queued; the next animating step enters it before the scheduler and the actions run, and the
 * autorelease pool is drained last. The view and both scene pointers are held by manual retain and
 * release, and a queued scene's reference passes to the running slot without a second retain.
 */
#include "platform/scene/Director.h"

#include <cmath>
#include <new>

#include "platform/scene/actions/ActionManager.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/scene/EventDispatcher.h"
#include "platform/scene/GLView.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Scheduler.h"
#include "platform/scene/TextureCache.h"

namespace engine {

Director* Director::getInstance() {
    // Never deleted: nodes may still be released during static destruction.
    static Director* d = new (std::nothrow) Director();
    return d;
}

Director::Director()
    : _scheduler(std::make_unique<Scheduler>()),
      _actionManager(std::make_unique<ActionManager>()),
      _eventDispatcher(std::make_unique<EventDispatcher>()) {}

void Director::setOpenGLView(GLView* view) {
    if (view == _view) return;
    if (view) view->retain();
    if (_view) _view->release();
    _view = view;
}

TextureCache* Director::getTextureCache() const { return TextureCache::getInstance(); }

Size Director::getVisibleSize() const { return _view ? _view->getVisibleSize() : Size::ZERO; }
Vec2 Director::getVisibleOrigin() const { return _view ? _view->getVisibleOrigin() : Vec2::ZERO; }
Size Director::getWinSize() const { return _view ? _view->getDesignResolutionSize() : Size::ZERO; }

void Director::runWithScene(Scene* scene) {
    // With a scene already running this call only queues; a null scene goes the same way and is
    // ignored there.
    if (!scene || _runningScene) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    _runningScene = scene;
    noteSceneChange();
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    // Retained before the release, so queuing the scene that is already queued cannot drop its
    // last reference.
    scene->retain();
    if (_nextScene) _nextScene->release();
    _nextScene = scene;
}

void Director::endRunningScene() {
    if (!_runningScene) return;
    // The slot is emptied before the exit hooks, so getRunningScene() gives null inside them.
    Scene* old = _runningScene;
    _runningScene = nullptr;
    noteSceneChange();
    old->onExit();
    old->cleanup();
    old->release();
}

void Director::setNextScene() {
    // Needs a queued scene. The slot is cleared first, so a scene queued by the hooks below is
    // kept for the next step.
    Scene* next = _nextScene;
    _nextScene = nullptr;
    endRunningScene();
    _runningScene = next;
    noteSceneChange();
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

void Director::setAnimationInterval(float seconds) {
    if (seconds > 0) _animationInterval = seconds;
}

void Director::startAnimation() {
    _animating = true;
    // Time spent stopped is not handed to the next frame.
    _haveLastTick = false;
}

void Director::mainLoop(float dt) {
    if (_animating) {
        if (_nextScene) setNextScene();
        _scheduler->setMainThread();
        _scheduler->runMainThreadFunctions();
        _scheduler->update(dt);
        _actionManager->update(dt);
        ++_totalFrames;
        _elapsed += dt;
    }
    AutoreleasePool::getInstance()->clear();
}

void Director::mainLoop() {
    const auto now = std::chrono::steady_clock::now();
    float dt = _animationInterval;
    if (_haveLastTick) dt = std::chrono::duration<float>(now - _lastTick).count();
    _lastTick = now;
    _haveLastTick = true;
    mainLoop(dt);
}

void Director::stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) mainLoop(_animationInterval);
}

void Director::stepSeconds(float seconds) {
    // At the default interval of 1/60, 0.02 seconds is 1.2 frames and steps 1; 0.1 seconds steps
    // 6.
    stepFrames(static_cast<int>(std::lround(seconds / _animationInterval)));
}

void Director::reset() {
    if (_nextScene) {
        _nextScene->release();
        _nextScene = nullptr;
    }
    endRunningScene();
    _eventDispatcher->reset();
    setOpenGLView(nullptr);
    // Drained after the teardown above, so what that autoreleased goes too.
    AutoreleasePool::getInstance()->clear();
    _animating = true;
    _endRequests = 0;
    _totalFrames = 0;
    _elapsed = 0;
    _haveLastTick = false;
    _animationInterval = 1.0f / 60;
}

} // namespace engine

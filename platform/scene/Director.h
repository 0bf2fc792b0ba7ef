#pragma once

#include <chrono>
#include <memory>

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Node;
class Scene;
class Scheduler;
class TextureCache;

// The frame loop. One frame step runs what other threads handed to the game's
// thread, the scheduler, then the actions, then drains the autorelease pool. Tests drive it with a manual clock
// (mainLoop(dt), stepFrames, stepSeconds); the desktop runner with real time.
class Director {
public:
    static Director* getInstance();

    Scheduler* getScheduler() const { return _scheduler.get(); }
    ActionManager* getActionManager() const { return _actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher.get(); }
    // The process-wide texture cache (TextureCache::getInstance()).
    TextureCache* getTextureCache() const;

    GLView* getOpenGLView() const { return _view; }
    void setOpenGLView(GLView* view);
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Size getWinSize() const;

    // The first scene enters at once (its onEnter and enter-finished hooks
    // run inside this call). A replacement takes over at the start of the
    // next frame step, so a scene can be replaced from its own callbacks.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene; }

    // Moves on with every change that can move a node in drawing order: a
    // child added, removed or reordered, a global z set, a scene run or ended.
    // Whoever keeps an order of nodes compares it to know whether to look again.
    unsigned long long getSceneGeneration() const { return _sceneGeneration; }
    void noteSceneChange() { ++_sceneGeneration; }

    void setAnimationInterval(float seconds);
    float getAnimationInterval() const { return _animationInterval; }
    void setDisplayStats(bool on) { _displayStats = on; }
    bool isDisplayStats() const { return _displayStats; }

    // Background and foreground: a stopped loop runs no frame steps (the
    // autorelease pool is still drained).
    void stopAnimation() { _animating = false; }
    void startAnimation();
    bool isAnimating() const { return _animating; }

    // Requests the end of the application; safe to call any number of times.
    void end() { ++_endRequests; }
    bool isEndRequested() const { return _endRequests > 0; }
    int getEndRequestCount() const { return _endRequests; }

    // One frame step of dt seconds.
    void mainLoop(float dt);
    // One frame step of the real time since the previous one.
    void mainLoop();
    // Frame steps at the animation interval.
    void stepFrames(int frames);
    // As many frame steps of the animation interval as fit in `seconds`
    // (rounded to the nearest frame).
    void stepSeconds(float seconds);

    unsigned long long getTotalFrames() const { return _totalFrames; }
    // Seconds of game time stepped so far.
    double getElapsedTime() const { return _elapsed; }

    // Ends the running scene and drops the view and every queued object:
    // tests call it between cases.
    void reset();

private:
    Director();
    void setNextScene();
    void endRunningScene();

    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ActionManager> _actionManager;
    std::unique_ptr<EventDispatcher> _eventDispatcher;
    GLView* _view = nullptr;
    Scene* _runningScene = nullptr;
    Scene* _nextScene = nullptr;
    float _animationInterval = 1.0f / 60;
    bool _displayStats = false;
    bool _animating = true;
    int _endRequests = 0;
    unsigned long long _totalFrames = 0;
    unsigned long long _sceneGeneration = 0;
    double _elapsed = 0;
    std::chrono::steady_clock::time_point _lastTick{};
    bool _haveLastTick = false;
};

} // namespace engine

/*
 * Runs the game in a desktop window or, headless, on a software renderer. The run call opens the
 * output, gives the director a view, launches the application and then repeats frames until one
 * returns false. A frame takes input, moves the clock and the director on, then draws and saves
 * screenshots if wanted. When the output size or the aspect may have changed, syncFrame works out
 * the frame rectangle again. _error keeps the reason for a failure, at startup or in a screenshot,
 * and the run then returns 1.
 */
#include "platform/sdl/DesktopHost.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/base/Application.h"
#include "platform/base/WallClock.h"
#include "platform/scene/Director.h"
#include "platform/scene/GLView.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlViewport.h"

namespace engine {

DesktopHost::DesktopHost(DesktopOptions options) : _options(std::move(options)) {
    _options.width = std::clamp(_options.width, 16, 8192);
    _options.height = std::clamp(_options.height, 16, 8192);
    // A negative count becomes 0, which means no limit in a window and a single frame in a
    // headless run.
    _options.frames = std::max(_options.frames, 0);
}

DesktopHost::~DesktopHost() {
    // Textures die before their renderer, the renderer before its window.
    _renderer.reset();
    if (_sdlRenderer) SDL_DestroyRenderer(_sdlRenderer);
    if (_window) SDL_DestroyWindow(_window);
    // The flag is set only once the subsystem has started, so a headless host or a failed start
    // does not quit what it never began.
    if (_sdlVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Once a renderer exists a further call just succeeds. After a failure, whatever was already
// created stays in the members until the destructor releases it.
bool DesktopHost::open() {
    if (_renderer) return true;
    if (_options.headless) {
        _renderer = SdlRenderer::createHeadless(_options.width, _options.height);
        if (!_renderer) _error = std::string("cannot make a software renderer: ") + SDL_GetError();
        syncFrame();
        return _renderer != nullptr;
    }
    // Linear filtering for scaled pictures, and the mouse stays ours while a
    // button is held, so a drag that leaves the window still ends with a
    // release.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        _error = std::string("cannot start the video subsystem: ") + SDL_GetError();
        return false;
    }
    _sdlVideo = true;
    _window = SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, _options.width,
                               _options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) {
        _error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (_options.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    _sdlRenderer = SDL_CreateRenderer(_window, -1, flags);
    // The fallback drops the vsync flag as well as acceleration.
    if (!_sdlRenderer) _sdlRenderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    if (!_sdlRenderer) {
        _error = std::string("cannot make a renderer: ") + SDL_GetError();
        return false;
    }
    _renderer = std::make_unique<SdlRenderer>(_sdlRenderer);
    syncFrame();
    return true;
}

void DesktopHost::syncFrame() {
    if (!_renderer) return;
    const Size drawable = _renderer->getOutputSize();
    if (_window) {
        int w = 0, h = 0;
        SDL_GetWindowSize(_window, &w, &h);
        // On a dense display the drawable is larger than the window: 1600 pixels over a window 800
        // wide give a ratio of 2. The check keeps a zero window size out of the division.
        if (w > 0 && h > 0) _input.setPixelRatio(drawable.width / w, drawable.height / h);
    }
    // Renderer, input and view all take their size from this one rectangle, so that drawing and
    // pointer positions agree.
    _frameRect = SdlViewport::fit(drawable, _aspect);
    _renderer->setFrameRect(_frameRect);
    _input.setFrameRect(_frameRect);
    if (GLView* view = Director::getInstance()->getOpenGLView())
        if (_frameRect.size.width > 0 && _frameRect.size.height > 0)
            view->setFrameSize(_frameRect.size.width, _frameRect.size.height);
}

bool DesktopHost::resizeOutput(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    if (_window) {
        SDL_SetWindowSize(_window, width, height);
    } else if (_options.headless) {
        // Made before the old renderer is let go, so a failure leaves the current output in place.
        auto next = SdlRenderer::createHeadless(width, height);
        if (!next) return false;
        _renderer = std::move(next);
    } else {
        return false;
    }
    syncFrame();
    return true;
}

void DesktopHost::handle(const InputCommand& c) {
    switch (c.kind) {
    // Only sets a flag: the frame still handles the rest of its events, then returns false before
    // the director runs.
    case InputCommand::Kind::QUIT: _quit = true; break;
    case InputCommand::Kind::RESIZE: syncFrame(); break;
    default: SdlInput::apply(c, Director::getInstance()->getEventDispatcher(), _app); break;
    }
}

bool DesktopHost::frame(float dt) {
    if (!_renderer) return false;
    Director* director = Director::getInstance();
    if (_window) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            for (const InputCommand& c : _input.translate(e, director->getOpenGLView())) handle(c);
    }
    if (_quit || director->isEndRequested()) return false;
    if (_frameHook) _frameHook(*this, dt);

    WallClock::advance(dt);
    director->mainLoop(dt);
    // Counted before the checks below, so the frame limit and the screenshot numbers start from 1.
    ++_frame;
    // A headless run has at least one frame.
    const int limit = _options.headless ? std::max(_options.frames, 1) : _options.frames;
    // The end request is asked for again because the main loop may have raised it; this frame can
    // then still give the last screenshot.
    const bool last = (limit > 0 && _frame >= limit) || director->isEndRequested();
    auto shot = _options.screenshots.find(_frame);
    const bool lastShot = last && !_options.lastScreenshot.empty();
    // Headless, a frame nobody looks at is not drawn.
    if (_window || shot != _options.screenshots.end() || lastShot || !_requestedShots.empty()) {
        _renderer->renderFrame();
        // Pictures are saved before present, since SDL does not promise the contents of the back
        // buffer after it.
        if (shot != _options.screenshots.end()) saveScreenshot(shot->second);
        for (const std::string& path : _requestedShots) saveScreenshot(path);
        _requestedShots.clear();
        if (lastShot) saveScreenshot(_options.lastScreenshot);
        _renderer->present();
    }
    return !last;
}

void DesktopHost::saveScreenshot(const std::string& path) {
    // Otherwise a message left by an earlier call could be reported as the reason for this
    // failure.
    SDL_ClearError();
    // The first failure is the one reported.
    if (!_renderer->saveScreenshot(path) && !_failedShot) {
        const std::string why = SDL_GetError();
        _error = "cannot write the screenshot " + path + (why.empty() ? "" : ": " + why);
        _failedShot = true;
    }
}

void DesktopHost::setInBackground(bool background) {
    // The resulting commands take the same path through handle as those from window events.
    for (const InputCommand& c : _input.minimizedChanged(background)) handle(c);
}

void DesktopHost::pace(unsigned long long frameStartTicks) {
    const double interval = Director::getInstance()->getAnimationInterval();
    const double spent = static_cast<double>(SDL_GetTicks64() - frameStartTicks) / 1000.0;
    // In the background the loop only waits for the window to come back.
    const double wait = _input.isInBackground() ? std::max(interval, 0.1) : interval;
    // With an interval of 1/60 second and 0.01 spent, about 6.67 milliseconds remain and the delay
    // is 6, as the cast drops the fraction.
    if (spent < wait) SDL_Delay(static_cast<Uint32>((wait - spent) * 1000.0));
}

int DesktopHost::run(Application& app) {
    // A plain pointer is kept, so the application must outlive any later call that handles input.
    _app = &app;
    app.initGLContextAttrs();
    if (!open()) return 1;
    Director* director = Director::getInstance();
    if (!director->getOpenGLView()) {
        const Rect frame = _frameRect;
        // The frame rectangle is already known here, because open ends by syncing it.
        director->setOpenGLView(GLView::createWithRect(_options.title, Rect(0, 0, frame.size.width, frame.size.height)));
    }
    syncFrame();
    if (!app.applicationDidFinishLaunching()) {
        _error = "the application did not launch";
        return 1;
    }
    // The game has chosen its design area: keep its aspect from now on.
    if (GLView* view = director->getOpenGLView()) {
        const Size design = view->getDesignResolutionSize();
        // A design of 960 by 640 gives an aspect of 1.5. Without a policy or a positive size there
        // is none to lock, and a zero height must not reach the division.
        if (view->getResolutionPolicy() != ResolutionPolicy::UNKNOWN && design.width > 0 && design.height > 0)
            lockAspect(design.width / design.height);
    }
    syncFrame();

    if (_options.headless) {
        // Headless frames get the nominal interval and no pacing, so the time the game sees does
        // not depend on the speed of the machine.
        const int frames = std::max(_options.frames, 1);
        for (int i = 0; i < frames; ++i)
            if (!frame(director->getAnimationInterval())) break;
    } else {
        auto last = SDL_GetTicks64();
        for (;;) {
            const auto start = SDL_GetTicks64();
            // Real time, but never a long jump after a stall or a debugger stop.
            const float dt = std::min(static_cast<float>(start - last) / 1000.0f, 0.25f);
            last = start;
            // The first frame has no earlier one to measure from, so it gets the nominal interval.
            if (!frame(_frame == 0 ? director->getAnimationInterval() : dt)) break;
            pace(start);
        }
    }
    // A phone ends an app from the background: the hook saves what changed
    // since the last save. One already in the background has been told.
    if (!_input.isInBackground()) app.applicationDidEnterBackground();
    // A failed screenshot does not cut the run short; it only shows in the result.
    return _failedShot ? 1 : 0;
}

} // namespace engine

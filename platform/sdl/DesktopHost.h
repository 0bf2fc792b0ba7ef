#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/DesktopOptions.h"
#include "platform/base/Geometry.h"
#include "platform/sdl/SdlInput.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class Application;
class GLView;
class SdlRenderer;

// Runs an application on the desktop: a resizable, high-DPI aware window
// whose drawable size (in pixels) is the view's frame, or a headless surface.
// The launch hook runs once, then frames until the window closes, the game
// asks to end or the set number of frames has run. After launch the frame
// keeps the design area's aspect and the rest of the window is letterbox.
// In a window frames follow real time, paced to the director's animation
// interval (vsync where the driver has it, else a delay); headless ones step
// by the animation interval exactly. The platform's wall clock, once
// started, moves on by each frame's time.
class DesktopHost {
public:
    // Runs in every frame after the window's events and before the step,
    // with the frame's time: where replayed input comes in.
    using FrameHook = std::function<void(DesktopHost& host, float dt)>;

    explicit DesktopHost(DesktopOptions options);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // SDL, the window (or surface) and the renderer; false with a message in
    // getError() when they cannot be made.
    bool open();
    // Runs `app`: the GL context hook, a view when the director has none,
    // the launch hook, the frames, then the background hook (unless the app
    // is in the background already). The process exit code: 0, or 1 when the
    // host could not open, the launch hook failed or a screenshot could not
    // be written (getError() says which).
    int run(Application& app);
    // One frame of dt seconds: window events, the frame step, drawing,
    // screenshots and presenting. False once the host should stop.
    bool frame(float dt);
    void saveScreenshot(const std::string& path);

    void setFrameHook(FrameHook hook) { _frameHook = std::move(hook); }
    // Carries out a command as if the window had sent it.
    void inject(const InputCommand& c) { handle(c); }
    // As if the window were minimised or restored: a touch in progress is
    // cancelled, and the application hears of a change of state only.
    void setInBackground(bool background);
    // A PNG of the frame being stepped, drawn after its step.
    void requestScreenshot(const std::string& path) { _requestedShots.push_back(path); }

    const std::string& getError() const { return _error; }
    SdlRenderer* getRenderer() const { return _renderer.get(); }
    SdlInput& getInput() { return _input; }
    const DesktopOptions& getOptions() const { return _options; }
    int getFrameCount() const { return _frame; }
    // Where the view's frame lies in the drawable, in pixels.
    Rect getFrameRect() const { return _frameRect; }

    // Fits the view's frame to the current drawable (after a resize).
    void syncFrame();
    // A new output size: the window's (in points) or the headless surface's
    // (in pixels); the frame is fitted again. False when it cannot be made.
    bool resizeOutput(int width, int height);
    // From now on the frame keeps this aspect (width / height); 0 follows
    // the window.
    void lockAspect(float aspect) { _aspect = aspect; }

private:
    void handle(const InputCommand& c);
    void pace(unsigned long long frameStartTicks);

    DesktopOptions _options;
    std::string _error;
    bool _sdlVideo = false;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
    SdlInput _input;
    Application* _app = nullptr;
    Rect _frameRect;
    float _aspect = 0;
    int _frame = 0;
    bool _quit = false;
    bool _failedShot = false;
    FrameHook _frameHook;
    std::vector<std::string> _requestedShots;
};

} // namespace engine

#pragma once

#include <vector>

#include "platform/base/Geometry.h"
#include "platform/sdl/InputCommand.h"

union SDL_Event;

namespace engine {

class Application;
class EventDispatcher;
class GLView;

// Turns SDL events into what the game sees, without needing a window: the
// left mouse button is touch 0 (press, drag, release; a release outside the
// window still ends it), Escape and Backspace are the back key, losing focus
// or being minimised is one background transition and coming back one
// foreground transition. Mouse positions are window points; the pixel ratio
// (drawable pixels per point) and the frame rect (where the view's frame
// lies in the drawable) turn them into design coordinates through the view.
class SdlInput {
public:
    static constexpr int kMouseTouchId = 0;

    void setPixelRatio(float x, float y);
    void setFrameRect(const Rect& rect) { _frameRect = rect; }
    const Rect& getFrameRect() const { return _frameRect; }

    // What the event means for the game; empty for events it ignores.
    std::vector<InputCommand> translate(const SDL_Event& event, const GLView* view);

    // The same for the mouse by hand: a press or release of `button` (SDL
    // numbering, 1 is the left one), or a move with the left button held
    // (`leftHeld`) at window point (x, y).
    std::vector<InputCommand> mouseButton(bool pressed, int button, float x, float y, const GLView* view);
    std::vector<InputCommand> mouseMoved(float x, float y, bool leftHeld, const GLView* view);
    // Focus and minimise state changes; a command only when the background
    // state flips. A touch in progress is cancelled on the way out.
    std::vector<InputCommand> focusChanged(bool focused);
    std::vector<InputCommand> minimizedChanged(bool minimized);

    bool isTouching() const { return _touching; }
    bool isInBackground() const { return !_focused || _minimized; }

    Vec2 toDesign(float x, float y, const GLView* view) const;

    // Carries a command out: dispatcher calls for touches and keys, the
    // application's hooks for background and foreground; nothing for window
    // business. Either target may be null.
    static void apply(const InputCommand& command, EventDispatcher* dispatcher, Application* app);

private:
    std::vector<InputCommand> backgroundChange(bool wasBackground);

    float _ratioX = 1, _ratioY = 1;
    Rect _frameRect;
    bool _touching = false;
    Vec2 _lastLocation;
    bool _focused = true;
    bool _minimized = false;
};

} // namespace engine

/*
 * Reduces SDL events to short lists of commands, and separately carries such commands out as
 * dispatcher or application calls. The entry point picks a handler by event type; the mouse
 * handlers share one touch flag and one last location, so moves and releases count only after a
 * press. The focus and minimise handlers each store their own flag and report only a change of the
 * background state the two make together. Carrying a command out uses none of this state, so it
 * needs no particular input object.
 */
#include "platform/sdl/SdlInput.h"

#include <cmath>

#include <SDL.h>

#include "platform/base/Application.h"
#include "platform/scene/EventDispatcher.h"
#include "platform/scene/EventKeyboard.h"
#include "platform/sdl/SdlViewport.h"

namespace engine {

namespace {

// Commands carry the key as a plain int; apply casts it back to KeyCode.
constexpr int kKeyBack = static_cast<int>(EventKeyboard::KeyCode::KEY_BACK);

bool isBackKey(SDL_Keycode key) { return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK; }

}  // namespace

void SdlInput::setPixelRatio(float x, float y) {
    // Zero, negative, infinite and NaN ratios all fall back to 1, so a bad window size cannot
    // spoil later positions.
    _ratioX = (x > 0 && std::isfinite(x)) ? x : 1.0f;
    _ratioY = (y > 0 && std::isfinite(y)) ? y : 1.0f;
}

Vec2 SdlInput::toDesign(float x, float y, const GLView* view) const {
    // With a ratio of 2, window point (100, 50) becomes pixel (200, 100) before the view maps it.
    return SdlViewport::pixelToDesign(view, _frameRect, {x * _ratioX, y * _ratioY});
}

std::vector<InputCommand> SdlInput::mouseButton(bool pressed, int button, float x, float y, const GLView* view) {
    if (button != SDL_BUTTON_LEFT) return {};
    const Vec2 p = toDesign(x, y, view);
    if (pressed) {
        // A second press during a touch is dropped, so one touch never begins twice.
        if (_touching) return {};
        _touching = true;
        _lastLocation = p;
        return {InputCommand::touch(InputCommand::Kind::TOUCH_BEGAN, kMouseTouchId, p)};
    }
    // The touch may already be over, for instance cancelled on entering the background; its late
    // release then yields nothing.
    if (!_touching) return {};
    _touching = false;
    _lastLocation = p;
    return {InputCommand::touch(InputCommand::Kind::TOUCH_ENDED, kMouseTouchId, p)};
}

std::vector<InputCommand> SdlInput::mouseMoved(float x, float y, bool leftHeld, const GLView* view) {
    if (!_touching) return {};
    if (!leftHeld) {
        // The release happened where we could not see it (outside the window,
        // without capture): end the touch where it was last seen.
        _touching = false;
        return {InputCommand::touch(InputCommand::Kind::TOUCH_ENDED, kMouseTouchId, _lastLocation)};
    }
    const Vec2 p = toDesign(x, y, view);
    if (p == _lastLocation) return {};
    _lastLocation = p;
    return {InputCommand::touch(InputCommand::Kind::TOUCH_MOVED, kMouseTouchId, p)};
}

// Callers read isInBackground before changing their flag and pass it in. Losing focus and then
// being minimised gives one ENTER_BACKGROUND; being restored gives nothing until focus is back
// too.
std::vector<InputCommand> SdlInput::backgroundChange(bool wasBackground) {
    const bool now = isInBackground();
    if (now == wasBackground) return {};
    std::vector<InputCommand> out;
    if (now) {
        if (_touching) {
            _touching = false;
            // The cancel goes ahead of the background command, so the touch is closed before the
            // application hook runs.
            out.push_back(InputCommand::touch(InputCommand::Kind::TOUCH_CANCELLED, kMouseTouchId, _lastLocation));
        }
        out.push_back(InputCommand::of(InputCommand::Kind::ENTER_BACKGROUND));
    } else {
        out.push_back(InputCommand::of(InputCommand::Kind::ENTER_FOREGROUND));
    }
    return out;
}

std::vector<InputCommand> SdlInput::focusChanged(bool focused) {
    const bool was = isInBackground();
    _focused = focused;
    return backgroundChange(was);
}

std::vector<InputCommand> SdlInput::minimizedChanged(bool minimized) {
    const bool was = isInBackground();
    _minimized = minimized;
    return backgroundChange(was);
}

std::vector<InputCommand> SdlInput::translate(const SDL_Event& e, const GLView* view) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return mouseButton(e.type == SDL_MOUSEBUTTONDOWN, e.button.button, static_cast<float>(e.button.x),
                           static_cast<float>(e.button.y), view);
    case SDL_MOUSEMOTION:
        return mouseMoved(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y),
                          (e.motion.state & SDL_BUTTON_LMASK) != 0, view);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeat is dropped, so holding a key gives one press and one release.
        if (e.key.repeat || !isBackKey(e.key.keysym.sym)) return {};
        return {InputCommand::key(e.type == SDL_KEYDOWN ? InputCommand::Kind::KEY_PRESSED : InputCommand::Kind::KEY_RELEASED,
                                  kKeyBack)};
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: return focusChanged(false);
        case SDL_WINDOWEVENT_FOCUS_GAINED: return focusChanged(true);
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: return minimizedChanged(true);
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: return minimizedChanged(false);
        // apply does nothing for RESIZE or QUIT, so whoever receives the commands has to act on
        // these two.
        case SDL_WINDOWEVENT_SIZE_CHANGED: return {InputCommand::of(InputCommand::Kind::RESIZE)};
        case SDL_WINDOWEVENT_CLOSE: return {InputCommand::of(InputCommand::Kind::QUIT)};
        default: return {};
        }
    case SDL_QUIT: return {InputCommand::of(InputCommand::Kind::QUIT)};
    default: return {};
    }
}

void SdlInput::apply(const InputCommand& c, EventDispatcher* dispatcher, Application* app) {
    using Kind = InputCommand::Kind;
    switch (c.kind) {
    case Kind::TOUCH_BEGAN:
        if (dispatcher) dispatcher->touchBegan(c.touchId, c.location);
        break;
    case Kind::TOUCH_MOVED:
        if (dispatcher) dispatcher->touchMoved(c.touchId, c.location);
        break;
    case Kind::TOUCH_ENDED:
        if (dispatcher) dispatcher->touchEnded(c.touchId, c.location);
        break;
    case Kind::TOUCH_CANCELLED:
        if (dispatcher) dispatcher->touchCancelled(c.touchId, c.location);
        break;
    case Kind::KEY_PRESSED:
        if (dispatcher) dispatcher->keyPressed(static_cast<EventKeyboard::KeyCode>(c.keyCode));
        break;
    case Kind::KEY_RELEASED:
        if (dispatcher) dispatcher->keyReleased(static_cast<EventKeyboard::KeyCode>(c.keyCode));
        break;
    case Kind::ENTER_BACKGROUND:
        if (app) app->applicationDidEnterBackground();
        break;
    case Kind::ENTER_FOREGROUND:
        if (app) app->applicationWillEnterForeground();
        break;
    case Kind::RESIZE:
    case Kind::QUIT: break;
    }
}

} // namespace engine

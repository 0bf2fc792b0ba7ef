#pragma once

#include "platform/base/Geometry.h"

namespace engine {

// One thing the desktop host does in answer to a window event: a dispatcher
// call (touch or key), an application hook (background, foreground), or
// window business (resize, quit). Locations are design coordinates.
struct InputCommand {
    enum class Kind {
        TOUCH_BEGAN,
        TOUCH_MOVED,
        TOUCH_ENDED,
        TOUCH_CANCELLED,
        KEY_PRESSED,
        KEY_RELEASED,
        ENTER_BACKGROUND,
        ENTER_FOREGROUND,
        RESIZE,
        QUIT,
    };

    Kind kind = Kind::QUIT;
    int touchId = 0;
    Vec2 location;
    int keyCode = 0;  // EventKeyboard::KeyCode value

    static InputCommand of(Kind kind) {
        InputCommand c;
        c.kind = kind;
        return c;
    }
    static InputCommand touch(Kind kind, int id, const Vec2& location) {
        InputCommand c = of(kind);
        c.touchId = id;
        c.location = location;
        return c;
    }
    static InputCommand key(Kind kind, int code) {
        InputCommand c = of(kind);
        c.keyCode = code;
        return c;
    }

    bool operator==(const InputCommand&) const = default;
};

} // namespace engine

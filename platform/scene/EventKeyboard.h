#pragma once

#include "platform/scene/Event.h"

namespace engine {

// A key went down or up. Only the keys the game and the desktop runner use
// are named; a backend may pass any other value through unchanged.
class EventKeyboard : public Event {
public:
    enum class KeyCode : int {
        KEY_NONE = 0,
        KEY_PAUSE,
        KEY_HOME,
        KEY_END,
        KEY_PAGE_UP,
        KEY_PAGE_DOWN,
        // The phone's back button; the game compares with the raw value 6.
        KEY_BACK = 6,
        KEY_ESCAPE,
        KEY_BACKSPACE,
        KEY_ENTER,
        KEY_SPACE,
        KEY_TAB,
        KEY_MENU,
        KEY_LEFT_ARROW,
        KEY_RIGHT_ARROW,
        KEY_UP_ARROW,
        KEY_DOWN_ARROW,
        KEY_0, KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8, KEY_9,
        KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J, KEY_K, KEY_L, KEY_M,
        KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R, KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z,
    };

    EventKeyboard(KeyCode code, bool pressed);

    KeyCode getKeyCode() const { return _code; }
    bool isPressed() const { return _pressed; }

private:
    KeyCode _code;
    bool _pressed;
};

static_assert(static_cast<int>(EventKeyboard::KeyCode::KEY_BACK) == 6);

} // namespace engine

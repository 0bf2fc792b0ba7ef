#include "platform/scene/EventKeyboard.h"

namespace engine {

EventKeyboard::EventKeyboard(KeyCode code, bool pressed) : Event(Type::KEYBOARD), _code(code), _pressed(pressed) {}

} // namespace engine

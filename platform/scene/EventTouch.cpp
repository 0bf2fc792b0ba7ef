/*
 * Moves the touch list into the event, leaving reference counts alone.
 */
#include "platform/scene/EventTouch.h"

#include <utility>

namespace engine {

EventTouch::EventTouch(EventCode code, std::vector<Touch*> touches)
    : Event(Type::TOUCH), _code(code), _touches(std::move(touches)) {}

} // namespace engine

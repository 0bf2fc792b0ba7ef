/*
 * Keeps a finger's start, previous and current positions, all equal until the first move.
 */
#include "platform/scene/Touch.h"

namespace engine {

Touch::Touch(int id, const Vec2& location) : _id(id), _start(location), _previous(location), _location(location) {}

void Touch::moveTo(const Vec2& location) {
    _previous = _location;
    _location = location;
}

} // namespace engine

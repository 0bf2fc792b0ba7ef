/*
 * Builds a named custom event, moving the name into place.
 */
#include "platform/scene/EventCustom.h"

#include <utility>

namespace engine {

EventCustom::EventCustom(std::string name) : Event(Type::CUSTOM), _name(std::move(name)) {}

} // namespace engine

#include "platform/scene/Event.h"

namespace engine {

Event::~Event() = default;

} // namespace engine

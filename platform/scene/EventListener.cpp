/*
 * Gives the listener base its virtual destructor, defaulted out of line.
 */
#include "platform/scene/EventListener.h"

namespace engine {

EventListener::~EventListener() = default;

} // namespace engine

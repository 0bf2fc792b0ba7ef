#include "platform/EventDispatcher.h"

namespace engine {

EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::pauseEventListenersForTarget(Node*) {}
void EventDispatcher::resumeEventListenersForTarget(Node*) {}
void EventDispatcher::removeEventListenersForTarget(Node*) {}

} // namespace engine

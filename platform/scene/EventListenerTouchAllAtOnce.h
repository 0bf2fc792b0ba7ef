/*
 * Stores one callback slot per touch phase, each taking a list of touches. The slots start empty
 * and are assigned after create.
 */
#pragma once

#include <functional>
#include <vector>

#include "platform/scene/EventListener.h"

namespace engine {

class Event;
class Touch;

// Gets, in every phase, the touches no one-by-one listener swallowed.
class EventListenerTouchAllAtOnce : public EventListener {
public:
    static EventListenerTouchAllAtOnce* create();

    // The list holds plain pointers, so a touch kept beyond the callback needs its own retain.
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;

protected:
    EventListenerTouchAllAtOnce() : EventListener(Type::TOUCH_ALL_AT_ONCE) {}
};

} // namespace engine

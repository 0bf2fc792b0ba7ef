#pragma once

#include <vector>

#include "platform/scene/Event.h"

namespace engine {

class Touch;

// A phase of one or more touches. The touches are not retained by the event:
// the dispatcher keeps them alive while they are down.
class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch(EventCode code, std::vector<Touch*> touches);

    EventCode getEventCode() const { return _code; }
    const std::vector<Touch*>& getTouches() const { return _touches; }

private:
    EventCode _code;
    std::vector<Touch*> _touches;
};

} // namespace engine

#pragma once

#include <functional>
#include <string>

#include "platform/scene/EventListener.h"

namespace engine {

class EventCustom;

// Runs its callback for every custom event of its name.
class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& name, std::function<void(EventCustom*)> callback);

    const std::string& getEventName() const { return _name; }

protected:
    EventListenerCustom(std::string name, std::function<void(EventCustom*)> callback);

private:
    friend class EventDispatcher;

    std::string _name;
    std::function<void(EventCustom*)> _callback;
};

} // namespace engine

#pragma once

#include <string>

#include "platform/scene/Event.h"

namespace engine {

// A named event the game sends itself, with an optional pointer it owns.
class EventCustom : public Event {
public:
    explicit EventCustom(std::string name);

    const std::string& getEventName() const { return _name; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

private:
    std::string _name;
    void* _userData = nullptr;
};

} // namespace engine

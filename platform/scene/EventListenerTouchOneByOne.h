#pragma once

#include <functional>

#include "platform/scene/EventListener.h"

namespace engine {

class Event;
class Touch;

// Offered each new touch on its own. Returning true from onTouchBegan claims
// the touch: the listener then gets its moved, ended and cancelled phases.
// A claiming listener that swallows hides the touch from every later one.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }

protected:
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}

private:
    bool _swallow = false;
};

} // namespace engine

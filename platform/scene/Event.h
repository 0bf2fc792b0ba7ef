#pragma once

#include "platform/base/Ref.h"

namespace engine {

class Node;

// Something the event dispatcher hands to listeners.
class Event : public Ref {
public:
    enum class Type { TOUCH, KEYBOARD, CUSTOM };
    ~Event() override;

    Type getType() const { return _type; }
    // No further listener gets this event.
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    // The node of the listener being run; null for fixed-priority listeners.
    Node* getCurrentTarget() const { return _currentTarget; }

protected:
    explicit Event(Type type) : _type(type) {}

private:
    friend class EventDispatcher;

    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

} // namespace engine

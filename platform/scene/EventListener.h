#pragma once

#include "platform/base/Ref.h"

namespace engine {

class Node;

// Base of every listener. A listener is registered once, either on a node
// (scene-graph priority: top-most node first) or with a fixed priority.
class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, KEYBOARD, CUSTOM };
    ~EventListener() override;

    Type getListenerType() const { return _type; }
    // A disabled listener stays registered but gets nothing.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    // The node of a scene-graph listener while it is registered, else null.
    Node* getAssociatedNode() const { return _node; }
    // 0 for scene-graph listeners.
    int getFixedPriority() const { return _fixedPriority; }
    bool isRegistered() const { return _registered; }

protected:
    explicit EventListener(Type type) : _type(type) {}

private:
    friend class EventDispatcher;
    friend class EventListenerOrder;

    Type _type;
    Node* _node = nullptr;
    int _fixedPriority = 0;
    bool _registered = false;
    bool _paused = false;
    bool _enabled = true;
    // Registration order; breaks ties between equal priorities.
    unsigned long long _arrival = 0;
};

} // namespace engine

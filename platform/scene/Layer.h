#pragma once

#include <vector>

#include "platform/scene/EventListener.h"
#include "platform/scene/Node.h"

namespace engine {

class Event;
class Touch;

// A node that spans the screen and can take touches itself: once touch is
// enabled, a listener with scene-graph priority on the layer calls the
// virtual handlers below. Removal with cleanup drops that listener like any
// other; enable touch again after re-adding.
class Layer : public Node {
public:
    enum class TouchMode { ALL_AT_ONCE, ONE_BY_ONE };

    ENGINE_CREATE_FUNC(Layer)
    ~Layer() override;
    bool init() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const;
    // ALL_AT_ONCE by default. Changing it while enabled re-registers.
    void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return _touchMode; }
    // One-by-one mode only; true by default, so a claiming layer is modal.
    void setSwallowsTouches(bool swallow);
    bool isSwallowsTouches() const { return _swallowsTouches; }

    // One-by-one handlers. The default began claims every touch.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // All-at-once handlers.
    virtual void onTouchesBegan(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesMoved(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesEnded(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches, Event* event);

protected:
    Layer();

private:
    void registerTouchListener();
    void unregisterTouchListener();

    RefPtr<EventListener> _touchListener;
    TouchMode _touchMode = TouchMode::ALL_AT_ONCE;
    bool _swallowsTouches = true;
};

} // namespace engine

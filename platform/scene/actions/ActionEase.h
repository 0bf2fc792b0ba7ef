#pragma once

#include <new>

#include "platform/scene/actions/Action.h"
#include "platform/base/Ref.h"

namespace engine {

// Runs an inner action along a curve: the inner action gets update(ease(t))
// for the ease's own progress t, over the same duration. Progress 0 and 1 map
// to exactly 0 and 1, so eased actions start and land where plain ones do;
// in between, back and elastic curves leave 0..1 (overshoot).
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return _inner.get(); }

    // The curve, for progress t in 0..1.
    virtual float ease(float t) const = 0;

protected:
    ActionEase() = default;
    bool initWithAction(ActionInterval* action);

    // create() of a concrete ease: init, then hand to the autorelease pool.
    template <class T>
    static T* finishCreate(T* ease, ActionInterval* action) {
        if (ease && static_cast<ActionEase*>(ease)->initWithAction(action)) {
            ease->autorelease();
            return ease;
        }
        delete ease;
        return nullptr;
    }

    RefPtr<ActionInterval> _inner;
    bool _innerRunning = false;
};

} // namespace engine

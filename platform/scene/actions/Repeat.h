#pragma once

#include "platform/scene/actions/Action.h"
#include "platform/base/Ref.h"

namespace engine {

// Runs an action a number of times, restarting it each time; it lasts that
// many times the action's duration. Time left over in a step when one round
// ends goes on to the next round.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    bool initWithAction(FiniteTimeAction* action, unsigned int times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    FiniteTimeAction* getInnerAction() const { return _inner.get(); }
    unsigned int getTimes() const { return _times; }

protected:
    Repeat() = default;
    RefPtr<FiniteTimeAction> _inner;
    ActionInterval* _innerInterval = nullptr;  // the inner action when it is one
    unsigned int _times = 0;
    unsigned int _completed = 0;
    bool _innerRunning = false;
    unsigned _run = 0;
};

// Runs an action again and again until it is stopped; it is never done.
// Rounds follow one another without a gap: time left over when a round ends
// goes on to the next one in the same step. A round of no length runs once
// per frame step.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    bool initWithAction(ActionInterval* action);
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

    ActionInterval* getInnerAction() const { return _inner.get(); }

protected:
    RepeatForever() = default;
    RefPtr<ActionInterval> _inner;
    bool _innerRunning = false;
    unsigned _run = 0;
};

} // namespace engine

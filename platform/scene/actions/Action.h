#pragma once

#include "platform/base/Ref.h"

namespace engine {

class Node;

// Base of every action. The action manager calls startWithTarget once, then
// step(dt) every frame until isDone(), then stop().
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual bool isDone() const { return true; }
    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual void step(float dt);
    // t runs from 0 to 1 over the action's duration.
    virtual void update(float t);

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;
    friend class ActionManager;
    bool _managed = false;  // held by the action manager
    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float d) { _duration = d; }

protected:
    float _duration = 0;
};

// An action spread over a duration. The first step is the start (elapsed 0);
// time counts from the next frame on.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    float getElapsed() const { return _elapsed; }

protected:
    // Composites drive their inner actions through update(t) rather than
    // step(dt); this keeps an inner action's elapsed time in line with it.
    static void setInnerElapsed(ActionInterval* inner, float elapsed) { inner->_elapsed = elapsed; }

    float _elapsed = 0;
    bool _firstTick = true;
    bool _done = false;
};

// An action that completes in its first step.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return _done; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

protected:
    bool _done = false;
};

} // namespace engine

#include "platform/scene/actions/Action.h"

#include <algorithm>
#include <limits>

namespace engine {

void Action::startWithTarget(Node* target) {
    _originalTarget = _target = target;
}

void Action::stop() { _target = nullptr; }

void Action::step(float) {}

void Action::update(float) {}

bool ActionInterval::initWithDuration(float duration) {
    // A zero duration would divide by zero; such an action ends in one step.
    _duration = std::max(duration, 0.0f);
    _elapsed = 0;
    _firstTick = true;
    _done = false;
    return true;
}

bool ActionInterval::isDone() const { return _done; }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0;
    _firstTick = true;
    _done = false;
}

void ActionInterval::step(float dt) {
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0;
    } else {
        _elapsed += dt;
    }
    float t = _duration > std::numeric_limits<float>::epsilon() ? std::clamp(_elapsed / _duration, 0.0f, 1.0f) : 1.0f;
    // Done is decided before update so that an update that restarts the
    // action (a repeat) is not cut short.
    _done = _elapsed >= _duration;
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    _done = true;
    update(1);
}

} // namespace engine

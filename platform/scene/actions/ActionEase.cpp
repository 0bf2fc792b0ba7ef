/*
 * Passes an action's progress through a curve to an inner action, which initWithAction must have
 * set before the start and which runs only when there is a target.
 */
#include "platform/scene/actions/ActionEase.h"

namespace engine {

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    _inner = action;
    return ActionInterval::initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _innerRunning = false;
    if (!target) return;
    _innerRunning = true;
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    if (_innerRunning) {
        // Cleared first, so a stop call made from the inner stop does not stop it twice.
        _innerRunning = false;
        _inner->stop();
    }
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    if (!_target || !_innerRunning) return;
    const float e = t == 0 ? 0.0f : (t == 1 ? 1.0f : ease(t));
    // The inner action's elapsed time is clock time, not eased progress.
    setInnerElapsed(_inner.get(), t * _duration);
    _inner->update(e);
}

} // namespace engine

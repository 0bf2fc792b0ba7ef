/*
 * Two wrappers that hold an inner action and restart it round after round. The counted one turns
 * its own progress into a number of rounds and updates the inner action directly; the endless one
 * steps the inner action and carries the time left over into the next round. Both bump _run on
 * start and stop. After calling into the inner action they compare it with a saved copy and return
 * if it changed, because a callback may have stopped or restarted the wrapper.
 */
#include "platform/scene/actions/Repeat.h"

#include <algorithm>
#include <limits>
#include <new>

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    auto* a = new (std::nothrow) Repeat();
    if (a && a->initWithAction(action, times)) {
        a->autorelease();
        return a;
    }
    delete a;
    return nullptr;
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times) {
    if (!action) return false;
    _inner = action;
    _innerInterval = dynamic_cast<ActionInterval*>(action);
    _times = times;
    // A negative inner duration counts as 0. An inner action of 2 seconds run 3 times lasts 6.
    return ActionInterval::initWithDuration(std::max(action->getDuration(), 0.0f) * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++_run;
    _completed = 0;
    _innerRunning = false;
    if (!target || _times == 0) return;
    _innerRunning = true;
    _inner->startWithTarget(target);
}

void Repeat::stop() {
    ++_run;
    if (_innerRunning) {
        // Cleared before the call, so a stop that comes back in here does not stop the inner
        // action twice.
        _innerRunning = false;
        _inner->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (!_target) return;
    const unsigned run = _run;
    // Progress counted in rounds.
    const float rounds = t >= 1 ? static_cast<float>(_times) : t * static_cast<float>(_times);
    const float innerDuration = _inner->getDuration();
    while (_completed < _times) {
        if (!_innerRunning) {
            _innerRunning = true;
            _inner->startWithTarget(_target);
            if (run != _run) return;
        }
        // With 3 times and t at 0.5, rounds is 1.5: the first pass has local 1.5 and ends round
        // one, the second has local 0.5 and leaves round two halfway.
        const float local = rounds - static_cast<float>(_completed);
        if (local >= 1) {
            // The inner action's step is bypassed here, so its elapsed time has to be set by hand.
            if (_innerInterval) setInnerElapsed(_innerInterval, innerDuration);
            _inner->update(1);
            if (run != _run) return;
            _innerRunning = false;
            _inner->stop();
            if (run != _run) return;
            ++_completed;
            continue;
        }
        if (_innerInterval) setInnerElapsed(_innerInterval, local * innerDuration);
        _inner->update(local);
        return;
    }
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* a = new (std::nothrow) RepeatForever();
    if (a && a->initWithAction(action)) {
        a->autorelease();
        return a;
    }
    delete a;
    return nullptr;
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    if (!action) return false;
    _inner = action;
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    ++_run;
    _innerRunning = false;
    if (!target) return;
    _innerRunning = true;
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    ++_run;
    if (_innerRunning) {
        _innerRunning = false;
        _inner->stop();
    }
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (!_target || !_innerRunning) return;
    const unsigned run = _run;
    _inner->step(dt);
    if (run != _run) return;
    // A huge step (a debugger pause) must not hang the frame: past this many
    // rounds in one step, the rest of the time is dropped.
    constexpr int kMaxRoundsPerStep = 10000;
    int rounds = 0;
    while (_inner->isDone()) {
        // Taken before the stop and restart below can change the elapsed time.
        const float over = _inner->getElapsed() - _inner->getDuration();
        _innerRunning = false;
        _inner->stop();
        if (run != _run) return;
        _innerRunning = true;
        _inner->startWithTarget(_target);
        if (run != _run) return;
        // A round of no length would loop here forever: it runs again on the
        // next step (whose first tick is its start).
        if (_inner->getDuration() <= std::numeric_limits<float>::epsilon()) return;
        _inner->step(0);  // the first tick: the round starts now
        if (run != _run) return;
        // If a 1 second round ends at 2.5, over is 1.5: stepping by it finishes the next round
        // too, and the loop goes on with 0.5.
        if (over <= 0 || ++rounds >= kMaxRoundsPerStep) return;
        _inner->step(over);
        if (run != _run) return;
    }
}

} // namespace engine

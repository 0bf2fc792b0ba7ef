/*
 * Plays children in turn on one timeline. Init gives each child a start and an end time; update
 * turns progress into time and moves _index forward, starting, updating and stopping children as
 * their ends are passed. A later child starts only when its turn comes, so it finds the target as
 * the earlier ones left it.
 */
#include "platform/scene/actions/Sequence.h"

#include <algorithm>
#include <new>

namespace engine {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* a = new (std::nothrow) Sequence();
    if (a && a->initWithActions(actions)) {
        a->autorelease();
        return a;
    }
    delete a;
    return nullptr;
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    _children.clear();
    _children.reserve(actions.size());
    float at = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        const float d = std::max(a->getDuration(), 0.0f);
        // Durations of 1, 0 and 2 give the spans 0 to 1, 1 to 1 and 1 to 3.
        _children.push_back({a, dynamic_cast<ActionInterval*>(a), at, at + d});
        at += d;
    }
    return ActionInterval::initWithDuration(at);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++_run;
    _index = 0;
    _childRunning = false;
    if (!target || _children.empty()) return;
    // The first child starts with the sequence, as it would on its own.
    _childRunning = true;
    _children[0].action->startWithTarget(target);
}

void Sequence::stop() {
    ++_run;
    if (_childRunning && _index < _children.size()) {
        _childRunning = false;
        _children[_index].action->stop();
    }
    ActionInterval::stop();
}

void Sequence::update(float t) {
    if (!_target) return;
    const unsigned run = _run;
    const bool atEnd = t >= 1;
    const float time = t * _duration;
    while (_index < _children.size()) {
        Child& c = _children[_index];
        if (!_childRunning) {
            _childRunning = true;
            c.action->startWithTarget(_target);
            if (run != _run) return;
        }
        // At the end the rest finish even if rounding leaves time just short of the last end. A
        // child of no length has end equal to start, so it finishes as soon as it is reached.
        if (atEnd || time >= c.end) {
            if (c.interval) setInnerElapsed(c.interval, c.end - c.start);
            c.action->update(1);
            if (run != _run) return;
            // Cleared before the call, so a nested stop of the sequence does not stop this child
            // again.
            _childRunning = false;
            c.action->stop();
            if (run != _run) return;
            ++_index;
            continue;
        }
        // time < c.end and time >= c.start here, so the child has a length.
        if (c.interval) setInnerElapsed(c.interval, time - c.start);
        c.action->update(std::min((time - c.start) / (c.end - c.start), 1.0f));
        return;
    }
}

} // namespace engine

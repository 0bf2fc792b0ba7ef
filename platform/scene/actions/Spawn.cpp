/*
 * Plays children together on the time of the longest one. All are started at once, and update
 * turns the shared progress into each child's own; a child past its end is stopped, and its
 * running flag keeps later updates away from it.
 */
#include "platform/scene/actions/Spawn.h"

#include <algorithm>
#include <new>

namespace engine {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* a = new (std::nothrow) Spawn();
    if (a && a->initWithActions(actions)) {
        a->autorelease();
        return a;
    }
    delete a;
    return nullptr;
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    _children.clear();
    _children.reserve(actions.size());
    float longest = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        const float d = std::max(a->getDuration(), 0.0f);
        _children.push_back({a, dynamic_cast<ActionInterval*>(a), d, false});
        longest = std::max(longest, d);
    }
    return ActionInterval::initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    const unsigned run = ++_run;
    for (auto& c : _children) c.running = false;
    if (!target) return;
    for (auto& c : _children) {
        // Set before the call, so a stop made from inside it also reaches this child.
        c.running = true;
        c.action->startWithTarget(target);
        if (run != _run) return;
    }
}

void Spawn::stop() {
    ++_run;
    for (auto& c : _children) {
        if (!c.running) continue;
        c.running = false;
        c.action->stop();
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (!_target) return;
    const unsigned run = _run;
    const float time = t * _duration;
    for (auto& c : _children) {
        if (!c.running) continue;
        // With a spawn of 4 seconds at t 0.5, a child of 2 seconds gets 1 and ends, while one of 4
        // gets 0.5. A child of no length ends on its first update.
        float local = c.duration > 0 ? time / c.duration : 1.0f;
        const bool ends = t >= 1 || local >= 1;
        if (ends) local = 1;
        if (c.interval) setInnerElapsed(c.interval, local * c.duration);
        c.action->update(local);
        if (run != _run) return;
        if (!ends) continue;
        c.running = false;
        c.action->stop();
        if (run != _run) return;
    }
}

} // namespace engine

/*
 * Moves a node in a straight line and adds a parabolic lift to y for each hop. Starting records
 * the position, and update rebuilds the place from start, delta and t. The variant with a fixed
 * end fills in the delta at its start.
 */
#include "platform/scene/actions/JumpBy.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/scene/Node.h"

namespace engine {

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* a = new (std::nothrow) JumpBy();
    if (a && a->initWithDuration(duration, delta, height, jumps)) {
        a->autorelease();
        return a;
    }
    delete a;
    return nullptr;
}

bool JumpBy::initWithDuration(float duration, const Vec2& delta, float height, int jumps) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _delta = delta;
    _height = height;
    // No hops at all is a straight move.
    _jumps = std::max(jumps, 0);
    return true;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _start = _previous = target->getPosition();
}

void JumpBy::update(float t) {
    if (!_target) return;
    // The fraction is the progress within the current hop. With 2 jumps, t = 0.25 gives 0.5, the
    // first peak; t = 1 gives 0, so the jump ends with no lift.
    const float f = std::fmod(t * static_cast<float>(_jumps), 1.0f);
    const float lift = _height * 4 * f * (1 - f);
    _start += _target->getPosition() - _previous;
    // The lift goes into the position but not into _start, so it doesn't build up from frame to
    // frame.
    _target->setPosition(_start + Vec2(_delta.x * t, _delta.y * t + lift));
    _previous = _target->getPosition();
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* a = new (std::nothrow) JumpTo();
    if (a && a->initWithDuration(duration, position, height, jumps)) {
        a->autorelease();
        return a;
    }
    delete a;
    return nullptr;
}

bool JumpTo::initWithDuration(float duration, const Vec2& position, float height, int jumps) {
    // The zero delta only holds the place until startWithTarget measures the real one.
    if (!JumpBy::initWithDuration(duration, Vec2::ZERO, height, jumps)) return false;
    _end = position;
    return true;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    if (!target) return;
    _delta = _end - _start;
}

} // namespace engine

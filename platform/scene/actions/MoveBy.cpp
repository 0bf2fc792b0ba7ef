/*
 * Moves a node in a straight line by recomputing its place from start, delta and t, so steps don't
 * pile up. The variant with a fixed end differs only in working out its delta when it starts.
 */
#include "platform/scene/actions/MoveBy.h"

#include <new>

#include "platform/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = new (std::nothrow) MoveBy();
    if (a && a->initWithDuration(duration, delta)) {
        a->autorelease();
        return a;
    }
    delete a;
    return nullptr;
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _delta = delta;
    return true;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _start = _previous = target->getPosition();
}

void MoveBy::update(float t) {
    if (!_target) return;
    // Must come before setPosition, while the outside change can still be seen. If another move
    // took the node from 0 to 5, this start also grows by 5 and both moves count.
    _start += _target->getPosition() - _previous;
    _target->setPosition(_start + _delta * t);
    // Read back: a setter that adjusts the position must not read as a push.
    _previous = _target->getPosition();
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = new (std::nothrow) MoveTo();
    if (a && a->initWithDuration(duration, position)) {
        a->autorelease();
        return a;
    }
    delete a;
    return nullptr;
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    if (!MoveBy::initWithDuration(duration, Vec2::ZERO)) return false;
    _end = position;
    return true;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    if (!target) return;
    // Uses the _start the base call has just recorded: end 100 from start 30 gives 70.
    _delta = _end - _start;
}

} // namespace engine

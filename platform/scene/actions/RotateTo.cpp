/*
 * Turns a node by interpolating from the rotation read at the start. Both classes set an absolute
 * angle on each update, start plus a share of the turn, so rounding does not build up over the
 * frames. One works out the turn from a target angle at the start, the other is given it.
 */
#include "platform/scene/actions/RotateTo.h"

#include <cmath>
#include <new>

#include "platform/scene/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float angle) {
    auto* a = new (std::nothrow) RotateTo();
    if (a && a->initWithDuration(duration, angle)) {
        a->autorelease();
        return a;
    }
    delete a;
    return nullptr;
}

bool RotateTo::initWithDuration(float duration, float angle) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _dst = angle;
    return true;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    // fmod keeps the sign: a node at -450 starts from -90.
    _start = std::fmod(target->getRotation(), 360.0f);
    _diff = _dst - _start;
    // Once only: targets several turns away keep the extra turns.
    if (_diff > 180) {
        // From 10 to 350 the difference of 340 becomes -20, the short way round.
        _diff -= 360;
    } else if (_diff < -180) {
        _diff += 360;
    }
}

void RotateTo::update(float t) {
    if (_target) _target->setRotation(_start + _diff * t);
}

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    auto* a = new (std::nothrow) RotateBy();
    if (a && a->initWithDuration(duration, deltaAngle)) {
        a->autorelease();
        return a;
    }
    delete a;
    return nullptr;
}

bool RotateBy::initWithDuration(float duration, float deltaAngle) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _delta = deltaAngle;
    return true;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Not reduced modulo 360, so repeated runs can carry the rotation past a full turn.
    if (target) _start = target->getRotation();
}

void RotateBy::update(float t) {
    if (_target) _target->setRotation(_start + _delta * t);
}

} // namespace engine

/*
 * Moves a node along a cubic curve whose points are offsets from its starting position. Starting
 * records that position, and each update evaluates the curve at t and places the node at start
 * plus offset. The absolute variant keeps its given points aside and turns them into offsets at
 * each start, so both share one update.
 */
#include "platform/scene/actions/BezierBy.h"

#include <new>

#include "platform/scene/Node.h"

namespace engine {

namespace {
// Cubic Bezier from 0 through control points a and b to c.
float bezier(float a, float b, float c, float t) {
    const float u = 1 - t;
    // The start point is 0, so its term drops out. At t = 0.5 the weights are 0.375, 0.375 and
    // 0.125.
    return 3 * t * u * u * a + 3 * t * t * u * b + t * t * t * c;
}
}  // namespace

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* a = new (std::nothrow) BezierBy();
    if (a && a->initWithDuration(duration, config)) {
        a->autorelease();
        return a;
    }
    delete a;
    return nullptr;
}

bool BezierBy::initWithDuration(float duration, const BezierConfig& config) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _config = config;
    return true;
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _start = _previous = target->getPosition();
}

void BezierBy::update(float t) {
    if (!_target) return;
    const Vec2 offset(bezier(_config.controlPoint1.x, _config.controlPoint2.x, _config.endPosition.x, t),
                      bezier(_config.controlPoint1.y, _config.controlPoint2.y, _config.endPosition.y, t));
    // With _previous at 10 and the node now at 13, the whole path shifts by 3.
    _start += _target->getPosition() - _previous;
    _target->setPosition(_start + offset);
    _previous = _target->getPosition();
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* a = new (std::nothrow) BezierTo();
    if (a && a->initWithDuration(duration, config)) {
        a->autorelease();
        return a;
    }
    delete a;
    return nullptr;
}

bool BezierTo::initWithDuration(float duration, const BezierConfig& config) {
    if (!BezierBy::initWithDuration(duration, config)) return false;
    _absolute = config;
    return true;
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    if (!target) return;
    // Needs the _start set by the base call. Converting from _absolute keeps a second start
    // correct: end 100 gives 60 from 40, but 30 from 70.
    _config.endPosition = _absolute.endPosition - _start;
    _config.controlPoint1 = _absolute.controlPoint1 - _start;
    _config.controlPoint2 = _absolute.controlPoint2 - _start;
}

} // namespace engine

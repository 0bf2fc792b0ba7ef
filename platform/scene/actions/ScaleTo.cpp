/*
 * Scales a node on both axes by interpolating from the scale read at the start. The factor version
 * reuses the init and update of the other class and replaces only the deltas.
 */
#include "platform/scene/actions/ScaleTo.h"

#include <new>

#include "platform/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = new (std::nothrow) ScaleTo();
    if (a && a->initWithDuration(duration, scaleX, scaleY)) {
        a->autorelease();
        return a;
    }
    delete a;
    return nullptr;
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _endX = scaleX;
    _endY = scaleY;
    return true;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    _deltaX = _endX - _startX;
    _deltaY = _endY - _startY;
}

void ScaleTo::update(float t) {
    if (!_target) return;
    _target->setScale(_startX + _deltaX * t, _startY + _deltaY * t);
}

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* a = new (std::nothrow) ScaleBy();
    if (a && a->initWithDuration(duration, factorX, factorY)) {
        a->autorelease();
        return a;
    }
    delete a;
    return nullptr;
}

void ScaleBy::startWithTarget(Node* target) {
    // This has to run first: it records the start scale used below. The deltas it computes take
    // the factors for end scales, so they are overwritten.
    ScaleTo::startWithTarget(target);
    if (!target) return;
    // _endX/_endY hold the factors.
    _deltaX = _startX * _endX - _startX;
    // A start scale of 2 with a factor of 3 gives a delta of 4, so the node ends at 6.
    _deltaY = _startY * _endY - _startY;
}

} // namespace engine

/*
 * Drives a progress timer's percentage to a fixed end by interpolating from the value found when
 * the action starts.
 */
#include "platform/scene/actions/ProgressTo.h"

#include <new>

#include "platform/scene/ProgressTimer.h"

namespace engine {

ProgressTo* ProgressTo::create(float duration, float to) {
    auto* a = new (std::nothrow) ProgressTo();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->_to = to;
    a->autorelease();
    return a;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start, not at creation, so a second run begins where the timer then stands.
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) _from = timer->getPercentage();
}

void ProgressTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(_target)) timer->setPercentage(_from + (_to - _from) * t);
}

} // namespace engine

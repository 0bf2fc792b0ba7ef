/*
 * Drives a progress timer's percentage between two ends fixed at creation, so nothing is read from
 * the target at the start and a reversed copy needs only the ends swapped.
 */
#include "platform/scene/actions/ProgressFromTo.h"

#include <new>

#include "platform/scene/ProgressTimer.h"

namespace engine {

ProgressFromTo* ProgressFromTo::create(float duration, float from, float to) {
    auto* a = new (std::nothrow) ProgressFromTo();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->_from = from;
    a->_to = to;
    a->autorelease();
    return a;
}

ProgressFromTo* ProgressFromTo::reverse() const { return create(_duration, _to, _from); }

void ProgressFromTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(_target)) timer->setPercentage(_from + (_to - _from) * t);
}

} // namespace engine

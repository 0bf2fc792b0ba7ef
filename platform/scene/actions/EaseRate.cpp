#include "platform/scene/actions/EaseRate.h"

#include <cmath>

namespace engine {

namespace {
// Powers of negative progress (an eased inner curve) have no real value.
float power(float t, float rate) { return t <= 0 ? 0.0f : std::pow(t, rate); }
}  // namespace

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return finishCreate(new (std::nothrow) EaseIn(), action, rate);
}
float EaseIn::ease(float t) const { return power(t, _rate); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return finishCreate(new (std::nothrow) EaseOut(), action, rate);
}
float EaseOut::ease(float t) const {
    // A rate of 0 has no inverse: such a curve jumps to the end.
    return _rate == 0 ? 1.0f : power(t, 1 / _rate);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return finishCreate(new (std::nothrow) EaseInOut(), action, rate);
}
float EaseInOut::ease(float t) const {
    const float u = t * 2;
    if (u < 1) return 0.5f * power(u, _rate);
    return 1 - 0.5f * power(2 - u, _rate);
}

} // namespace engine

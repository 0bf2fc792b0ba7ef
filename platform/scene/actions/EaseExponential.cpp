/*
 * Maps progress through powers of two, so the slow end of a curve comes close to its limit without
 * quite meeting it.
 */
#include "platform/scene/actions/EaseExponential.h"

#include <cmath>

namespace engine {

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action) {
    return finishCreate(new (std::nothrow) EaseExponentialIn(), action);
}
// At t = 0 this is 2^-10, about 0.001; t = 1 gives exactly 1.
float EaseExponentialIn::ease(float t) const { return std::exp2(10 * (t - 1)); }

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
    return finishCreate(new (std::nothrow) EaseExponentialOut(), action);
}
float EaseExponentialOut::ease(float t) const { return 1 - std::exp2(-10 * t); }

EaseExponentialInOut* EaseExponentialInOut::create(ActionInterval* action) {
    return finishCreate(new (std::nothrow) EaseExponentialInOut(), action);
}
float EaseExponentialInOut::ease(float t) const {
    const float u = t * 2 - 1;
    if (u < 0) return 0.5f * std::exp2(10 * u);
    // Both branches tend to 0.5 at u = 0.
    return 1 - 0.5f * std::exp2(-10 * u);
}

} // namespace engine

/*
 * Maps progress through squares, with the slow part at the start, the end or both.
 */
#include "platform/scene/actions/EaseQuadratic.h"

namespace engine {

EaseQuadraticActionIn* EaseQuadraticActionIn::create(ActionInterval* action) {
    return finishCreate(new (std::nothrow) EaseQuadraticActionIn(), action);
}
float EaseQuadraticActionIn::ease(float t) const { return t * t; }

EaseQuadraticActionOut* EaseQuadraticActionOut::create(ActionInterval* action) {
    return finishCreate(new (std::nothrow) EaseQuadraticActionOut(), action);
}
// Equals 1 - (1 - t)^2, so t = 0.5 gives 0.75.
float EaseQuadraticActionOut::ease(float t) const { return t * (2 - t); }

EaseQuadraticActionInOut* EaseQuadraticActionInOut::create(ActionInterval* action) {
    return finishCreate(new (std::nothrow) EaseQuadraticActionInOut(), action);
}
float EaseQuadraticActionInOut::ease(float t) const {
    // At t = 0.25 this gives 0.125, and its mirror t = 0.75 gives 0.875 below.
    if (t < 0.5f) return 2 * t * t;
    const float u = 1 - t;
    return 1 - 2 * u * u;
}

} // namespace engine

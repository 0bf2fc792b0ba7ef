/*
 * Shapes progress with sine swings scaled by powers of two. The curves that swing at the start
 * share one helper, while those that swing at the end write the mirrored decay directly.
 */
#include "platform/scene/actions/EaseElastic.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kTwoPi = 6.28318530717958647692f;

// A damped sine swing about 0 that has died down by u = 0 (u <= 0 here).
float swing(float u, float period) {
    // A quarter period of shift makes the sine -1 at u = 0, so the negated swing ends on 1.
    const float shift = period / 4;
    return std::exp2(10 * u) * std::sin((u - shift) * kTwoPi / period);
}
}  // namespace

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) {
    return finishCreate(new (std::nothrow) EaseElasticIn(), action, period);
}
float EaseElasticIn::ease(float t) const { return -swing(t - 1, _period); }

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return finishCreate(new (std::nothrow) EaseElasticOut(), action, period);
}
float EaseElasticOut::ease(float t) const {
    const float shift = _period / 4;
    return std::exp2(-10 * t) * std::sin((t - shift) * kTwoPi / _period) + 1;
}

EaseElasticInOut* EaseElasticInOut::create(ActionInterval* action, float period) {
    return finishCreate(new (std::nothrow) EaseElasticInOut(), action, period);
}
float EaseElasticInOut::ease(float t) const {
    const float u = t * 2 - 1;
    if (u < 0) return -0.5f * swing(u, _period);
    const float shift = _period / 4;
    // At u = 0 this gives 0.5 * -1 + 1 = 0.5, where the first half also ends.
    return 0.5f * std::exp2(-10 * u) * std::sin((u - shift) * kTwoPi / _period) + 1;
}

} // namespace engine

#include "platform/scene/actions/EaseBounce.h"

namespace engine {

namespace {
// A fall of 1 followed by three bounces, each a parabola a quarter as high
// as the one before, together filling 0..1.
float bounceOut(float t) {
    constexpr float k = 7.5625f;
    constexpr float w = 2.75f;
    if (t < 1 / w) return k * t * t;
    if (t < 2 / w) {
        t -= 1.5f / w;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / w) {
        t -= 2.25f / w;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / w;
    return k * t * t + 0.984375f;
}
}  // namespace

EaseBounceIn* EaseBounceIn::create(ActionInterval* action) {
    return finishCreate(new (std::nothrow) EaseBounceIn(), action);
}
float EaseBounceIn::ease(float t) const { return 1 - bounceOut(1 - t); }

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    return finishCreate(new (std::nothrow) EaseBounceOut(), action);
}
float EaseBounceOut::ease(float t) const { return bounceOut(t); }

EaseBounceInOut* EaseBounceInOut::create(ActionInterval* action) {
    return finishCreate(new (std::nothrow) EaseBounceInOut(), action);
}
float EaseBounceInOut::ease(float t) const {
    if (t < 0.5f) return 0.5f * (1 - bounceOut(1 - 2 * t));
    return 0.5f * bounceOut(2 * t - 1) + 0.5f;
}

} // namespace engine

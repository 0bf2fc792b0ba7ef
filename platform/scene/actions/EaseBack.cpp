#include "platform/scene/actions/EaseBack.h"

namespace engine {

namespace {
// How far the curve backs up: about 10% of the distance.
constexpr float kOvershoot = 1.70158f;
// The in-and-out curve backs up as far in each half as the one-sided curves.
constexpr float kOvershootInOut = kOvershoot * 1.525f;
}  // namespace

EaseBackIn* EaseBackIn::create(ActionInterval* action) { return finishCreate(new (std::nothrow) EaseBackIn(), action); }
float EaseBackIn::ease(float t) const { return t * t * ((kOvershoot + 1) * t - kOvershoot); }

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return finishCreate(new (std::nothrow) EaseBackOut(), action);
}
float EaseBackOut::ease(float t) const {
    const float u = t - 1;
    return u * u * ((kOvershoot + 1) * u + kOvershoot) + 1;
}

EaseBackInOut* EaseBackInOut::create(ActionInterval* action) {
    return finishCreate(new (std::nothrow) EaseBackInOut(), action);
}
float EaseBackInOut::ease(float t) const {
    constexpr float s = kOvershootInOut;
    float u = t * 2;
    if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
    u -= 2;
    return 0.5f * (u * u * ((s + 1) * u + s)) + 1;
}

} // namespace engine

/*
 * Maps progress through pieces of a sine or cosine wave, scaled to run from 0 to 1.
 */
#include "platform/scene/actions/EaseSine.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979323846f;
}  // namespace

EaseSineIn* EaseSineIn::create(ActionInterval* action) { return finishCreate(new (std::nothrow) EaseSineIn(), action); }
// Halfway through time this has covered only about 0.29 of the way.
float EaseSineIn::ease(float t) const { return 1 - std::cos(t * kPi / 2); }

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    return finishCreate(new (std::nothrow) EaseSineOut(), action);
}
float EaseSineOut::ease(float t) const { return std::sin(t * kPi / 2); }

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    return finishCreate(new (std::nothrow) EaseSineInOut(), action);
}
// The cosine falls from 1 to -1, so half of 1 - cos spans 0 to 1.
float EaseSineInOut::ease(float t) const { return 0.5f * (1 - std::cos(t * kPi)); }

} // namespace engine

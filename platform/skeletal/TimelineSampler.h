#pragma once

#include <array>

#include "platform/skeletal/SkeletonData.h"

namespace engine::skeletal {

// The value of a timeline at a moment of its clip.
class TimelineSampler {
public:
    using Values = std::array<float, 4>;

    // At `frame` (frames from the clip's start): before the first key that
    // key's value, after the last the last one's; `fallback` for an empty
    // timeline.
    static Values sample(const SkeletonData::Timeline& timeline, double frame, const Values& fallback);
    // Progress 0 to 1 through a tween shaped by a key's easing.
    static float ease(float progress, float easing);
};

} // namespace engine::skeletal

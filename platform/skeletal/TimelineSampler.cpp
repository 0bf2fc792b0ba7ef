/*
 * Evaluates a keyed timeline by finding the key in force, shaping the progress towards the next
 * key, and blending four values by it. The binary search needs keys sorted by position.
 */
#include "platform/skeletal/TimelineSampler.h"

#include <algorithm>
#include <cmath>

namespace engine::skeletal {

TimelineSampler::Values TimelineSampler::sample(const SkeletonData::Timeline& timeline, double frame,
                                                const Values& fallback) {
    if (timeline.empty()) return fallback;
    // The last key that has started; keys of no length at the same place
    // give way to the one after them.
    auto next = std::upper_bound(timeline.begin(), timeline.end(), frame,
                                 [](double f, const SkeletonData::Key& k) { return f < k.position; });
    const SkeletonData::Key& key = next == timeline.begin() ? *next : *(next - 1);
    Values out{key.value[0], key.value[1], key.value[2], key.value[3]};
    if (next == timeline.begin() || next == timeline.end() || !key.tween) return out;
    const double span = next->position - key.position;
    // Written so that a NaN span also holds the key's value instead of reaching the division.
    if (!(span > 0)) return out;
    const float t = ease(static_cast<float>(std::clamp((frame - key.position) / span, 0.0, 1.0)), key.easing);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = key.value[i] + (next->value[i] - key.value[i]) * t;
    return out;
}

float TimelineSampler::ease(float progress, float easing) {
    if (!std::isfinite(easing) || easing == 0) return progress;
    float shaped;
    float weight;
    // Easing sets how far to blend from linear to a curve: -0.5 at progress 0.5 mixes half of 0.25
    // in, giving 0.375.
    if (easing < 0) {
        shaped = progress * progress;
        weight = std::min(-easing, 1.0f);
    } else if (easing <= 1) {
        shaped = 1 - (1 - progress) * (1 - progress);
        weight = easing;
    } else {
        // Above 1 the weight counts from zero again, so 1.5 is half cosine.
        shaped = 0.5f * (1 - std::cos(progress * 3.14159265358979323846f));
        weight = std::min(easing - 1, 1.0f);
    }
    return progress + (shaped - progress) * weight;
}

} // namespace engine::skeletal

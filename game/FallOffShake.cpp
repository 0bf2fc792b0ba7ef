/*
 * Scales the shake by the time left, from full strength down to none.
 */
#include "game/FallOffShake.h"

#include <algorithm>

FallOffShake* FallOffShake::create(float duration, float strength) {
    return make<FallOffShake>(duration, strength, strength);
}

FallOffShake* FallOffShake::createWithStrength(float duration, float x, float y) {
    return make<FallOffShake>(duration, x, y);
}

void FallOffShake::update(float) {
    // A zero duration has no time left to shake.
    const float left = _duration > 0 ? (_duration - _elapsed) / _duration : 0.0f;
    // With 3 of 4 seconds gone the factor is 0.25; past the end it stays 0.
    jitter(std::max(0.0f, left));
}

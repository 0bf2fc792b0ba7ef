/*
 * Moves a node to a fresh random offset on each update, measured from the position stored in
 * startWithTarget and not from the current one, so the offsets do not add up to a drift.
 */
#include "game/Shake.h"

#include <new>

#include "platform/base/Random.h"
#include "platform/scene/Node.h"

Shake* Shake::create(float duration, float strength) { return make<Shake>(duration, strength, strength); }

Shake* Shake::createWithStrength(float duration, float x, float y) { return make<Shake>(duration, x, y); }

bool Shake::initWithDuration(float duration, float x, float y) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    strengthX = x;
    strengthY = y;
    return true;
}

void Shake::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) startPosition = target->getPosition();
}

void Shake::update(float t) { jitter(t); }

void Shake::jitter(float factor) {
    if (!_target) return;
    const float r1 = static_cast<float>(engine::Random::rand() / 2147483648.0);
    const float r2 = static_cast<float>(engine::Random::rand() / 2147483648.0);
    // 2r - 1 turns a draw between 0 and 1 into -1 to 1. With r1 = 0.75, strength 10 and factor
    // 0.5, x moves by 2.5.
    _target->setPosition(startPosition.x + (2 * r1 - 1) * strengthX * factor,
                         startPosition.y + (2 * r2 - 1) * strengthY * factor);
}

void Shake::stop() {
    if (_target) _target->setPosition(startPosition);
    ActionInterval::stop();
}

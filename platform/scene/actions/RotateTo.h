#pragma once

#include "platform/scene/actions/Action.h"

namespace engine {

// Turns the target to an angle (degrees, clockwise). The start is the current
// rotation modulo 360 (keeping its sign); the turn is target - start, brought
// once into [-180, 180] by one full turn when it lies beyond. So a turn to
// 2520 from 0 makes six turns, and the lucky wheel relies on exactly that.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    bool initWithDuration(float duration, float angle);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    float getDstAngle() const { return _dst; }

protected:
    RotateTo() = default;
    float _dst = 0;
    float _start = 0;
    float _diff = 0;
};

// Turns the target by an angle (degrees, clockwise) from where it stands.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaAngle);
    bool initWithDuration(float duration, float deltaAngle);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    float getDeltaAngle() const { return _delta; }

protected:
    RotateBy() = default;
    float _delta = 0;
    float _start = 0;
};

} // namespace engine

#pragma once

#include "platform/base/Geometry.h"
#include "platform/scene/actions/Action.h"

// Jitters its target about the place it started from, by up to the
// strength on each axis times a factor; the target returns there on stop.
// Here the factor is the progress, so the jitter grows.
class Shake : public engine::ActionInterval {
public:
    static Shake* create(float duration, float strength);
    static Shake* createWithStrength(float duration, float strengthX, float strengthY);
    bool initWithDuration(float duration, float strengthX, float strengthY);

    void startWithTarget(engine::Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    Shake() = default;
    template <class T>
    static T* make(float duration, float strengthX, float strengthY);
    // Two draws of rand() / 2^31, x first, scaled by the factor.
    void jitter(float factor);

    float strengthX = 0;
    float strengthY = 0;
    engine::Vec2 startPosition;
};

template <class T>
T* Shake::make(float duration, float strengthX, float strengthY) {
    T* action = new (std::nothrow) T();
    if (action && action->initWithDuration(duration, strengthX, strengthY)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

#pragma once

#include "platform/scene/actions/ActionEase.h"

namespace engine {

// Base of the power curves: progress raised to a rate.
class EaseRate : public ActionEase {
public:
    float getRate() const { return _rate; }

protected:
    EaseRate() = default;
    template <class T>
    static T* finishCreate(T* ease, ActionInterval* action, float rate) {
        if (ease) static_cast<EaseRate*>(ease)->_rate = rate;
        return ActionEase::finishCreate(ease, action);
    }
    float _rate = 2;
};

// t ^ rate: starts slowly.
class EaseIn : public EaseRate {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    float ease(float t) const override;

protected:
    EaseIn() = default;
};

// t ^ (1 / rate): ends slowly.
class EaseOut : public EaseRate {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    float ease(float t) const override;

protected:
    EaseOut() = default;
};

// The rate curve on the first half, mirrored on the second.
class EaseInOut : public EaseRate {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    float ease(float t) const override;

protected:
    EaseInOut() = default;
};

} // namespace engine

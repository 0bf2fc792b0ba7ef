#pragma once

#include "platform/scene/actions/ActionEase.h"

namespace engine {

// Base of the spring curves; the period is the length of one swing, as a
// fraction of the whole action (0.3 by default).
class EaseElastic : public ActionEase {
public:
    static constexpr float DEFAULT_PERIOD = 0.3f;
    float getPeriod() const { return _period; }

protected:
    EaseElastic() = default;
    template <class T>
    static T* finishCreate(T* ease, ActionInterval* action, float period) {
        // A period of 0 or less has no swing: the default stands in.
        if (ease) static_cast<EaseElastic*>(ease)->_period = period > 0 ? period : DEFAULT_PERIOD;
        return ActionEase::finishCreate(ease, action);
    }
    float _period = DEFAULT_PERIOD;
};

// Swings ever wider before it shoots off to the end.
class EaseElasticIn : public EaseElastic {
public:
    static EaseElasticIn* create(ActionInterval* action, float period = DEFAULT_PERIOD);
    float ease(float t) const override;

protected:
    EaseElasticIn() = default;
};

// Shoots past the end and swings about it, ever less, until it rests there.
class EaseElasticOut : public EaseElastic {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = DEFAULT_PERIOD);
    float ease(float t) const override;

protected:
    EaseElasticOut() = default;
};

// Swings at the start and at the end.
class EaseElasticInOut : public EaseElastic {
public:
    static EaseElasticInOut* create(ActionInterval* action, float period = DEFAULT_PERIOD);
    float ease(float t) const override;

protected:
    EaseElasticInOut() = default;
};

} // namespace engine

#pragma once

#include "platform/scene/actions/ActionEase.h"

namespace engine {

// Starts very slowly: 2 ^ (10 (t - 1)).
class EaseExponentialIn : public ActionEase {
public:
    static EaseExponentialIn* create(ActionInterval* action);
    float ease(float t) const override;

protected:
    EaseExponentialIn() = default;
};

// Ends very slowly: 1 - 2 ^ (-10 t).
class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create(ActionInterval* action);
    float ease(float t) const override;

protected:
    EaseExponentialOut() = default;
};

// The exponential curve on the first half, mirrored on the second.
class EaseExponentialInOut : public ActionEase {
public:
    static EaseExponentialInOut* create(ActionInterval* action);
    float ease(float t) const override;

protected:
    EaseExponentialInOut() = default;
};

} // namespace engine

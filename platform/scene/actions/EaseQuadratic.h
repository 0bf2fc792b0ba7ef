#pragma once

#include "platform/scene/actions/ActionEase.h"

namespace engine {

// t squared: starts slowly.
class EaseQuadraticActionIn : public ActionEase {
public:
    static EaseQuadraticActionIn* create(ActionInterval* action);
    float ease(float t) const override;

protected:
    EaseQuadraticActionIn() = default;
};

// The mirrored square: ends slowly.
class EaseQuadraticActionOut : public ActionEase {
public:
    static EaseQuadraticActionOut* create(ActionInterval* action);
    float ease(float t) const override;

protected:
    EaseQuadraticActionOut() = default;
};

// Squared on the first half, mirrored on the second.
class EaseQuadraticActionInOut : public ActionEase {
public:
    static EaseQuadraticActionInOut* create(ActionInterval* action);
    float ease(float t) const override;

protected:
    EaseQuadraticActionInOut() = default;
};

} // namespace engine

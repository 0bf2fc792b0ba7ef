#pragma once

#include "platform/scene/actions/ActionEase.h"

namespace engine {

// Backs up a little before it sets off.
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    float ease(float t) const override;

protected:
    EaseBackIn() = default;
};

// Overshoots the end a little and comes back to it.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    float ease(float t) const override;

protected:
    EaseBackOut() = default;
};

// Backs up at the start and overshoots at the end.
class EaseBackInOut : public ActionEase {
public:
    static EaseBackInOut* create(ActionInterval* action);
    float ease(float t) const override;

protected:
    EaseBackInOut() = default;
};

} // namespace engine

#pragma once

#include "platform/scene/actions/ActionEase.h"

namespace engine {

// Bounces at the start, as EaseBounceOut played backwards.
class EaseBounceIn : public ActionEase {
public:
    static EaseBounceIn* create(ActionInterval* action);
    float ease(float t) const override;

protected:
    EaseBounceIn() = default;
};

// Falls to the end and bounces on it, each bounce lower.
class EaseBounceOut : public ActionEase {
public:
    static EaseBounceOut* create(ActionInterval* action);
    float ease(float t) const override;

protected:
    EaseBounceOut() = default;
};

// Bounces at the start and at the end.
class EaseBounceInOut : public ActionEase {
public:
    static EaseBounceInOut* create(ActionInterval* action);
    float ease(float t) const override;

protected:
    EaseBounceInOut() = default;
};

} // namespace engine

#pragma once

#include "platform/scene/actions/ActionEase.h"

namespace engine {

// Starts slowly along a quarter sine wave.
class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);
    float ease(float t) const override;

protected:
    EaseSineIn() = default;
};

// Ends slowly along a quarter sine wave.
class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    float ease(float t) const override;

protected:
    EaseSineOut() = default;
};

// Starts and ends slowly along half a cosine wave.
class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);
    float ease(float t) const override;

protected:
    EaseSineInOut() = default;
};

} // namespace engine

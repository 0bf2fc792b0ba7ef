#pragma once

#include "platform/scene/actions/Action.h"

namespace engine {

// Fades the target's own opacity (0-255) to a value.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, unsigned char opacity);
    bool initWithDuration(float duration, unsigned char opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    unsigned char getTargetOpacity() const { return _to; }

protected:
    FadeTo() = default;
    unsigned char _to = 255;
    unsigned char _from = 255;
};

// Fades to fully opaque, from the opacity the target has when it starts.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

protected:
    FadeIn() = default;
};

// Fades to fully transparent.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

protected:
    FadeOut() = default;
};

} // namespace engine

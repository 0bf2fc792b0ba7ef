/*
 * Declares a timed color change whose end is fixed at creation and whose beginning is picked up
 * from the target.
 */
#pragma once

#include "platform/scene/actions/Action.h"
#include "platform/base/Geometry.h"

namespace engine {

// Tints the target's color to a value, channel by channel.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, unsigned char r, unsigned char g, unsigned char b);
    bool initWithDuration(float duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const Color3B& getTargetColor() const { return _to; }

protected:
    TintTo() = default;
    Color3B _to;
    // Overwritten on each start that has a target, so a second run does not reuse the old color.
    Color3B _from;
};

} // namespace engine

#pragma once

#include "platform/scene/actions/Action.h"

namespace engine {

// Scales the target to a scale, on both axes or on each.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool initWithDuration(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    float getEndScaleX() const { return _endX; }
    float getEndScaleY() const { return _endY; }

protected:
    ScaleTo() = default;
    float _endX = 1, _endY = 1;
    float _startX = 1, _startY = 1;
    float _deltaX = 0, _deltaY = 0;
};

// Multiplies the target's scale by a factor, on both axes or on each.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;
    float getFactorX() const { return _endX; }
    float getFactorY() const { return _endY; }

protected:
    ScaleBy() = default;
};

} // namespace engine

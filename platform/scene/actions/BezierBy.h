#pragma once

#include "platform/scene/actions/Action.h"
#include "platform/base/Geometry.h"

namespace engine {

// The end and the two control points of a cubic Bezier path.
struct BezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint1;
    Vec2 controlPoint2;
};

// Moves the target along a cubic Bezier path whose points are offsets from
// where it starts. Like MoveBy, outside position changes shift the path.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    bool initWithDuration(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const BezierConfig& getConfig() const { return _config; }

protected:
    BezierBy() = default;
    BezierConfig _config;
    Vec2 _start;
    Vec2 _previous;
};

// Moves the target along a cubic Bezier path given in its parent's space.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    bool initWithDuration(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    const BezierConfig& getAbsoluteConfig() const { return _absolute; }

protected:
    BezierTo() = default;
    BezierConfig _absolute;
};

} // namespace engine

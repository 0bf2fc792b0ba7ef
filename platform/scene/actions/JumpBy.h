#pragma once

#include "platform/scene/actions/Action.h"
#include "platform/base/Geometry.h"

namespace engine {

// Moves the target by a delta in a number of parabolic hops: each hop lifts
// it by height * 4 * f * (1 - f), f running 0..1 through the hop, so it peaks
// at `height` in the middle of the hop. A negative height hops downwards.
// Like MoveBy, outside position changes during the jump shift its path.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool initWithDuration(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const Vec2& getDelta() const { return _delta; }
    float getHeight() const { return _height; }
    int getJumps() const { return _jumps; }

protected:
    JumpBy() = default;
    Vec2 _delta;
    float _height = 0;
    int _jumps = 1;
    Vec2 _start;
    Vec2 _previous;
};

// Jumps to a position; the distance is measured when it starts.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    bool initWithDuration(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;
    const Vec2& getEndPosition() const { return _end; }

protected:
    JumpTo() = default;
    Vec2 _end;
};

} // namespace engine

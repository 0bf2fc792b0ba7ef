#pragma once

#include "platform/scene/actions/Action.h"
#include "platform/base/Geometry.h"

namespace engine {

// Moves the target by a delta. A position set by someone else during the move
// (the game, another action) shifts the rest of the path by the same amount,
// so moves running together on one node add up.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool initWithDuration(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const Vec2& getDelta() const { return _delta; }

protected:
    MoveBy() = default;
    Vec2 _delta;
    Vec2 _start;
    Vec2 _previous;
};

// Moves the target to a position; the distance is measured when it starts.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool initWithDuration(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    const Vec2& getEndPosition() const { return _end; }

protected:
    MoveTo() = default;
    Vec2 _end;
};

} // namespace engine

#pragma once

#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/Sprite.h"

namespace engine {

// Shows part of a sprite as progress: a radial sweep or a bar. The timer
// holds the sprite (not as a child) and takes its content size; anchor
// (0.5, 0.5).
//
// RADIAL sweeps from 12 o'clock around the midpoint, clockwise (counter-
// clockwise when reversed). BAR shows a rectangle that grows from the
// midpoint: with midpoint (0, y) and change rate (1, 0) it fills from the left
// edge; a rate of 0 on an axis keeps that axis whole; reversing mirrors the
// midpoint.
class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return _sprite.get(); }

    void setType(Type type) { _type = type; }
    Type getType() const { return _type; }
    // Clamped to 0-100.
    void setPercentage(float percentage);
    float getPercentage() const { return _percentage; }
    void setReverseDirection(bool reverse) { _reverse = reverse; }
    void setReverseProgress(bool reverse) { _reverse = reverse; }
    bool isReverseDirection() const { return _reverse; }
    // Both clamped to 0-1 per axis.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return _midpoint; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return _barChangeRate; }

    // The part of the content box to draw, as a convex polygon in node
    // coordinates: for RADIAL a fan that starts at the midpoint, for BAR the
    // four corners of the shown rectangle. Empty when nothing shows.
    std::vector<Vec2> getVisibleShape() const;

protected:
    ProgressTimer() = default;
    std::vector<Vec2> radialShape() const;
    std::vector<Vec2> barShape() const;

    RefPtr<Sprite> _sprite;
    Type _type = Type::RADIAL;
    float _percentage = 0;
    bool _reverse = false;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _barChangeRate{1, 1};
};

} // namespace engine

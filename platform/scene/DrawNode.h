#pragma once

#include <vector>

#include "platform/base/Geometry.h"
#include "platform/scene/Node.h"

namespace engine {

// A node that keeps a list of simple shapes in its own coordinates, for
// debug drawing. Curves are kept as the polyline of their sample points.
// The headless runtime only records the shapes; no backend draws them.
class DrawNode : public Node {
public:
    enum class Kind { Dot, Segment, Triangle, Polygon, Curve };

    struct Shape {
        Kind kind = Kind::Dot;
        std::vector<Vec2> points;
        // Dot radius, half the width of a segment, or a polygon's border width.
        float width = 0;
        Color4B fill;
        Color4B border;
    };

    ENGINE_CREATE_FUNC(DrawNode)
    ~DrawNode() override;

    void drawDot(const Vec2& position, float radius, const Color4B& color);
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4B& color);
    void drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color);
    // Fewer than three points draw nothing.
    void drawPolygon(const std::vector<Vec2>& points, const Color4B& fill, float borderWidth, const Color4B& border);
    // `segments` straight pieces (at least one) from origin to destination.
    void drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination, unsigned int segments,
                        const Color4B& color);
    void drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2, const Vec2& destination,
                         unsigned int segments, const Color4B& color);
    void clear() { _shapes.clear(); }

    const std::vector<Shape>& getShapes() const { return _shapes; }

protected:
    DrawNode() = default;

private:
    std::vector<Shape> _shapes;
};

} // namespace engine

/*
 * Appends one Shape per draw call to a list that keeps call order until clear() empties it. Bezier
 * curves are sampled into points at once, so a reader of the list needs no curve maths.
 */
#include "platform/scene/DrawNode.h"

#include <algorithm>

namespace engine {

DrawNode::~DrawNode() = default;

void DrawNode::drawDot(const Vec2& position, float radius, const Color4B& color) {
    // A single colour serves as both fill and border; drawPolygon is the call that takes them
    // apart.
    _shapes.push_back({Kind::Dot, {position}, radius, color, color});
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4B& color) {
    _shapes.push_back({Kind::Segment, {from, to}, radius, color, color});
}

void DrawNode::drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color) {
    _shapes.push_back({Kind::Triangle, {a, b, c}, 0, color, color});
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, const Color4B& fill, float borderWidth,
                           const Color4B& border) {
    if (points.size() < 3) return;
    _shapes.push_back({Kind::Polygon, points, borderWidth, fill, border});
}

void DrawNode::drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination,
                              unsigned int segments, const Color4B& color) {
    // Zero would divide by zero below; raised to 1, it gives just the two end points.
    segments = std::max(segments, 1u);
    Shape curve{Kind::Curve, {}, 0, color, color};
    curve.points.reserve(segments + 1);
    // The bound is inclusive, so 2 segments give 3 points, at t = 0, 0.5 and 1. From (0,0) to
    // (2,0) with control (1,2), the middle one is (1,1).
    for (unsigned int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        const float u = 1 - t;
        curve.points.emplace_back(u * u * origin.x + 2 * u * t * control.x + t * t * destination.x,
                                  u * u * origin.y + 2 * u * t * control.y + t * t * destination.y);
    }
    _shapes.push_back(std::move(curve));
}

void DrawNode::drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2,
                               const Vec2& destination, unsigned int segments, const Color4B& color) {
    segments = std::max(segments, 1u);
    Shape curve{Kind::Curve, {}, 0, color, color};
    curve.points.reserve(segments + 1);
    for (unsigned int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        const float u = 1 - t;
        // The four weights add up to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
        const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        curve.points.emplace_back(a * origin.x + b * control1.x + c * control2.x + d * destination.x,
                                  a * origin.y + b * control1.y + c * control2.y + d * destination.y);
    }
    _shapes.push_back(std::move(curve));
}

} // namespace engine

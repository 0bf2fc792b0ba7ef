#pragma once

#include <vector>

namespace art {

struct Pt {
    float x = 0, y = 0;
};

// A filled shape as a triangle soup, in any coordinate frame (y grows
// downwards). Overlapping pieces are fine: shapes are painted opaque, so a
// union is just the pieces side by side.
class Mesh {
public:
    // Every three points are one triangle.
    std::vector<Pt> tris;

    // A polygon that every ray from `centre` crosses once (convex shapes,
    // stars, hearts, drops).
    static Mesh fan(const std::vector<Pt>& outline, Pt centre);
    static Mesh fan(const std::vector<Pt>& outline);  // around the average point
    // A convex polygon cut into slices from its top point down. Same shape as
    // a fan, but with small triangles, which the rasteriser fills much faster
    // than long thin ones whose bounding boxes cover half the shape.
    static Mesh convex(const std::vector<Pt>& outline);
    // The band between two polylines of equal length (rings, crescents, strokes).
    static Mesh band(const std::vector<Pt>& a, const std::vector<Pt>& b);
    static Mesh disc(Pt c, float r, int segments = 48);
    static Mesh ellipse(Pt c, float rx, float ry, int segments = 48);
    static Mesh ring(Pt c, float outer, float inner, int segments = 48);
    static Mesh arc(Pt c, float outer, float inner, float fromDeg, float toDeg, int segments = 32);
    static Mesh rect(float x, float y, float w, float h);
    static Mesh roundRect(float x, float y, float w, float h, float radius, int cornerSegments = 8);
    // A stroke of width `w` from a to b with round caps.
    static Mesh line(Pt a, Pt b, float w);
    static Mesh triangle(Pt a, Pt b, Pt c);
    static Mesh star(Pt c, int points, float outer, float inner, float rotDeg = 0);
    static Mesh regular(Pt c, int sides, float r, float rotDeg = 0);

    // Points of a circle, starting at `fromDeg` (0 = +x, growing clockwise on screen).
    static std::vector<Pt> circlePoints(Pt c, float r, float fromDeg, float toDeg, int segments);

    Mesh& add(const Mesh& other);
    // Scales about the origin, then rotates (degrees, clockwise on screen), then moves.
    Mesh transformed(float scale, float rotDeg, Pt offset) const;
    Mesh transformed(float sx, float sy, float rotDeg, Pt offset) const;
    bool empty() const { return tris.empty(); }
    // Bounding box: min corner in a, max corner in b.
    void bounds(Pt& a, Pt& b) const;
};

Mesh operator+(Mesh a, const Mesh& b);

} // namespace art

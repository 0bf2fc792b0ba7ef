/*
 * Builds shapes as flat triangle lists in which no vertices are shared. Round shapes are sampled
 * by angle into outlines, which convex(), fan() or band() cut into triangles, and compound shapes
 * are made by appending one list to another. Angles are in degrees, and because y grows downwards,
 * -90 points up and growing angles turn clockwise.
 */
#include "tools/arttool/Mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace art {

namespace {

constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;

Pt polar(Pt c, float r, float deg) { return {c.x + r * std::cos(deg * kDeg), c.y + r * std::sin(deg * kDeg)}; }

}  // namespace

// Makes one triangle per outline edge, and the modulo closes the shape by joining the last point
// to the first. Fewer than two points give an empty mesh.
Mesh Mesh::fan(const std::vector<Pt>& outline, Pt centre) {
    Mesh m;
    const std::size_t n = outline.size();
    if (n < 2) return m;
    m.tris.reserve(n * 3);
    for (std::size_t i = 0; i < n; ++i) {
        m.tris.push_back(centre);
        m.tris.push_back(outline[i]);
        m.tris.push_back(outline[(i + 1) % n]);
    }
    return m;
}

Mesh Mesh::fan(const std::vector<Pt>& outline) {
    // This is the mean of the corners, not of the area, so unevenly spaced points pull it towards
    // the crowded side. The empty check below avoids dividing by zero.
    Pt c;
    for (const Pt& p : outline) {
        c.x += p.x;
        c.y += p.y;
    }
    if (!outline.empty()) {
        c.x /= static_cast<float>(outline.size());
        c.y /= static_cast<float>(outline.size());
    }
    return fan(outline, c);
}

Mesh Mesh::convex(const std::vector<Pt>& outline) {
    Mesh m;
    const std::size_t n = outline.size();
    if (n < 3) return m;
    std::size_t top = 0;
    for (std::size_t i = 1; i < n; ++i) {
        if (outline[i].y < outline[top].y) top = i;
    }
    // Zigzag: top, next, previous, next-but-one, ... so each triangle spans
    // one step down the two sides.
    std::vector<Pt> order;
    // For six points with the top at index 0 the order is 0, 1, 5, 2, 4, 3, which gives the
    // triangles 0-1-5, 1-5-2, 5-2-4 and 2-4-3.
    order.reserve(n);
    order.push_back(outline[top]);
    std::size_t fwd = 1, back = 1;
    while (order.size() < n) {
        order.push_back(outline[(top + fwd++) % n]);
        // With an even count the two sides meet at one last point; without this check it would be
        // added twice.
        if (order.size() < n) order.push_back(outline[(top + n - back++) % n]);
    }
    for (std::size_t i = 0; i + 2 < order.size(); ++i) m.tris.insert(m.tris.end(), {order[i], order[i + 1], order[i + 2]});
    return m;
}

// Two triangles per step join equal indices of both lines, and surplus points of the longer line
// are ignored. The strip is not closed, so a full ring must repeat its first point at the end.
Mesh Mesh::band(const std::vector<Pt>& a, const std::vector<Pt>& b) {
    Mesh m;
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i + 1 < n; ++i) {
        m.tris.insert(m.tris.end(), {a[i], a[i + 1], b[i + 1], a[i], b[i + 1], b[i]});
    }
    return m;
}

// Both ends are included, so the result has segments + 1 points: 0 to 180 in 4 segments gives 0,
// 45, 90, 135 and 180. The count must be at least 1, as it is a divisor.
std::vector<Pt> Mesh::circlePoints(Pt c, float r, float fromDeg, float toDeg, int segments) {
    std::vector<Pt> pts;
    pts.reserve(static_cast<std::size_t>(segments) + 1);
    for (int i = 0; i <= segments; ++i) {
        pts.push_back(polar(c, r, fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(segments)));
    }
    return pts;
}

Mesh Mesh::disc(Pt c, float r, int segments) { return ellipse(c, r, r, segments); }

Mesh Mesh::ellipse(Pt c, float rx, float ry, int segments) {
    std::vector<Pt> pts;
    // Stops one step short of 360, since convex() closes the outline itself and a repeated first
    // point would only add an empty triangle.
    for (int i = 0; i < segments; ++i) {
        const float deg = 360.0f * static_cast<float>(i) / static_cast<float>(segments);
        pts.push_back({c.x + rx * std::cos(deg * kDeg), c.y + ry * std::sin(deg * kDeg)});
    }
    return convex(pts);
}

Mesh Mesh::ring(Pt c, float outer, float inner, int segments) { return arc(c, outer, inner, 0, 360, segments); }

Mesh Mesh::arc(Pt c, float outer, float inner, float fromDeg, float toDeg, int segments) {
    return band(circlePoints(c, outer, fromDeg, toDeg, segments), circlePoints(c, inner, fromDeg, toDeg, segments));
}

Mesh Mesh::rect(float x, float y, float w, float h) {
    Mesh m;
    m.tris = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y}, {x + w, y + h}, {x, y + h}};
    return m;
}

Mesh Mesh::roundRect(float x, float y, float w, float h, float radius, int cornerSegments) {
    // More than half the shorter side would make the corner arcs cross: a 100 by 40 box asked for
    // radius 30 gets 20. Width and height must not be negative, as std::clamp needs ordered
    // limits.
    radius = std::clamp(radius, 0.0f, std::min(w, h) / 2);
    if (radius <= 0) return rect(x, y, w, h);
    std::vector<Pt> pts;
    // Corners run top right, bottom right, bottom left, top left, and each arc starts where the
    // previous one points, so the outline is a single clockwise loop as convex() needs.
    const Pt corners[4] = {{x + w - radius, y + radius}, {x + w - radius, y + h - radius},
                           {x + radius, y + h - radius}, {x + radius, y + radius}};
    const float starts[4] = {-90, 0, 90, 180};
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i <= cornerSegments; ++i) {
            pts.push_back(polar(corners[k], radius, starts[k] + 90.0f * static_cast<float>(i) / static_cast<float>(cornerSegments)));
        }
    }
    return convex(pts);
}

Mesh Mesh::line(Pt a, Pt b, float w) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    Mesh m;
    // Points that coincide have no direction to divide by, so only the caps are drawn. Otherwise
    // (nx, ny) is half the width at right angles to the line: from (0, 0) to (10, 0) with w = 4 it
    // is (0, 2).
    if (len > 0) {
        const float nx = -dy / len * w / 2, ny = dx / len * w / 2;
        m.tris = {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny},
                  {a.x + nx, a.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
    }
    m.add(disc(a, w / 2, 16));
    m.add(disc(b, w / 2, 16));
    return m;
}

Mesh Mesh::triangle(Pt a, Pt b, Pt c) {
    Mesh m;
    m.tris = {a, b, c};
    return m;
}

Mesh Mesh::star(Pt c, int points, float outer, float inner, float rotDeg) {
    std::vector<Pt> pts;
    for (int i = 0; i < points * 2; ++i) {
        // Outer and inner points alternate every 180 / points degrees, 36 for a five-pointed star,
        // with the first one straight up when rotDeg is 0.
        const float deg = rotDeg - 90.0f + 180.0f * static_cast<float>(i) / static_cast<float>(points);
        pts.push_back(polar(c, (i % 2 == 0) ? outer : inner, deg));
    }
    // A star is not convex, so it has to be fanned from its middle.
    return fan(pts, c);
}

Mesh Mesh::regular(Pt c, int sides, float r, float rotDeg) {
    std::vector<Pt> pts;
    for (int i = 0; i < sides; ++i) {
        pts.push_back(polar(c, r, rotDeg - 90.0f + 360.0f * static_cast<float>(i) / static_cast<float>(sides)));
    }
    return convex(pts);
}

Mesh& Mesh::add(const Mesh& other) {
    tris.insert(tris.end(), other.tris.begin(), other.tris.end());
    return *this;
}

Mesh Mesh::transformed(float scale, float rotDeg, Pt offset) const { return transformed(scale, scale, rotDeg, offset); }

// With scale 2 and 90 degrees, (1, 0) becomes (2, 0), then (0, 2), and only then is the offset
// added.
Mesh Mesh::transformed(float sx, float sy, float rotDeg, Pt offset) const {
    const float cs = std::cos(rotDeg * kDeg), sn = std::sin(rotDeg * kDeg);
    Mesh m;
    m.tris.reserve(tris.size());
    for (const Pt& p : tris) {
        const float x = p.x * sx, y = p.y * sy;
        m.tris.push_back({x * cs - y * sn + offset.x, x * sn + y * cs + offset.y});
    }
    return m;
}

void Mesh::bounds(Pt& a, Pt& b) const {
    // The starting box is inside out so that the first point replaces both corners. An empty mesh
    // leaves it that way, with a greater than b.
    a = {1e9f, 1e9f};
    b = {-1e9f, -1e9f};
    for (const Pt& p : tris) {
        a.x = std::min(a.x, p.x);
        a.y = std::min(a.y, p.y);
        b.x = std::max(b.x, p.x);
        b.y = std::max(b.y, p.y);
    }
}

Mesh operator+(Mesh a, const Mesh& b) {
    a.add(b);
    return a;
}

} // namespace art

/*
 * Builds flat meshes for a fixed set of picture symbols and supplies their lower-case names.
 * Symbols::shape turns an Id into a Mesh, mostly by joining Mesh primitives with + or add; heart,
 * crescent, lens and gear work out the outlines that need geometry of their own. Coordinates have
 * y pointing down and lie around the origin at roughly unit size, so callers scale, turn and place
 * the result with Mesh::transformed. No mesh is kept between calls. Symbols::name relies on its
 * table having the same order as the Id enum.
 */
#include "tools/arttool/Symbols.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace art {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Samples the classic parametric heart curve at 72 steps. The formula has y pointing up, hence the
// minus sign: at t = 0 the notch gets y = -5, above the lower tip, which gets y = 17 at t = pi.
// The cube of a negative sine is well defined because the exponent is a whole number. x reaches
// 16, so the half width is 16/17 of s.
Mesh heart(float s, Pt c) {
    std::vector<Pt> pts;
    for (int i = 0; i < 72; ++i) {
        const float t = 2 * kPi * static_cast<float>(i) / 72.0f;
        const float x = 16 * std::pow(std::sin(t), 3.0f);
        const float y = -(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t));
        pts.push_back({c.x + x / 17.0f * s, c.y + (y + 2.5f) / 17.0f * s});
    }
    // The fan centre must lie inside the outline, below the notch. The notch ends up at -2.5 / 17
    // * s, about -0.15 * s, and the centre at +0.1 * s.
    return Mesh::fan(pts, {c.x, c.y + 0.1f * s});
}

// For the moon, r = 0.88, tipDeg = 55 and innerOffset = 0.42 put the upper tip at about (0.50,
// -0.72). The inner circle then gets radius 0.73, so its leftmost point is about -0.31 against
// -0.88 for the outer one, a belly some 0.57 thick.
Mesh crescent(float r, float tipDeg, float innerOffset) {
    // Outer arc on a circle at the origin between the tips (through the left
    // side); the inner arc on a circle moved right that meets the same tips.
    const float a = tipDeg * kPi / 180.0f;
    const Pt tipTop{r * std::cos(a), -r * std::sin(a)};
    const Pt inner{innerOffset, 0};
    const float r2 = std::hypot(tipTop.x - inner.x, tipTop.y - inner.y);
    // The angle of the same tip seen from the inner circle's centre, about 83 degrees for the
    // moon. The sign of y is flipped here and again when the points are made, because angles count
    // upwards while y points down.
    const float b = std::atan2(-tipTop.y, tipTop.x - inner.x);
    std::vector<Pt> outerPts, innerPts;
    constexpr int kN = 40;
    // Both arcs take the same 41 steps, so band can pair them point by point. At t = 0 and t = 1
    // the paired points coincide at a tip, which tapers the shape to nothing there; in between the
    // angles pass through pi, the left side.
    for (int i = 0; i <= kN; ++i) {
        const float t = static_cast<float>(i) / kN;
        const float ao = a + t * (2 * kPi - 2 * a);
        outerPts.push_back({r * std::cos(ao), -r * std::sin(ao)});
        const float ai = b + t * (2 * kPi - 2 * b);
        innerPts.push_back({inner.x + r2 * std::cos(ai), -r2 * std::sin(ai)});
    }
    return Mesh::band(outerPts, innerPts);
}

// A pointed oval along the y axis, turned by rotDeg about its centre. The first loop goes down the
// right side and the second back up the left. Neither adds its last point, because the other side
// starts with it, so the 48 points hold no duplicates. The half width follows a sine and reaches
// bulge midway, at i = 12.
Mesh lens(float halfLen, float bulge, float rotDeg) {
    std::vector<Pt> pts;
    constexpr int kN = 24;
    for (int i = 0; i < kN; ++i) {
        const float t = static_cast<float>(i) / kN;
        pts.push_back({bulge * std::sin(t * kPi), -halfLen + 2 * halfLen * t});
    }
    for (int i = 0; i < kN; ++i) {
        const float t = static_cast<float>(i) / kN;
        pts.push_back({-bulge * std::sin(t * kPi), halfLen - 2 * halfLen * t});
    }
    return Mesh::fan(pts, {0, 0}).transformed(1.0f, rotDeg, {0, 0});
}

// A ring with rectangular teeth turned into place at equal angles. With teeth at zero or below the
// loop does not run and the plain ring is returned.
Mesh gear(float outer, float inner, float hole, int teeth) {
    Mesh m = Mesh::ring({0, 0}, inner, hole, 48);
    for (int i = 0; i < teeth; ++i) {
        const float deg = 360.0f * static_cast<float>(i) / static_cast<float>(teeth);
        // The extra 0.1 of height sinks the tooth into the ring so no gap shows at the curved rim.
        // For outer 0.95 and inner 0.7 a tooth runs from y = -0.95 to -0.6.
        m.add(Mesh::rect(-0.13f, -outer, 0.26f, outer - inner + 0.1f).transformed(1.0f, deg, {0, 0}));
    }
    return m;
}

}  // namespace

// Pieces of a compound symbol are placed so that they overlap or touch, which makes them read as
// one outline. Adding a symbol means a new Id before Count, a case here and an entry in name().
Mesh Symbols::shape(Id id) {
    switch (id) {
        case Circle: return Mesh::disc({0, 0}, 0.82f, 64);
        case Square: return Mesh::roundRect(-0.64f, -0.64f, 1.28f, 1.28f, 0.12f);
        case Triangle: return Mesh::triangle({0, -0.86f}, {0.9f, 0.7f}, {-0.9f, 0.7f});
        case Star: return Mesh::star({0, 0.06f}, 5, 0.95f, 0.4f);
        case Diamond: return Mesh::fan({{0, -0.95f}, {0.66f, 0}, {0, 0.95f}, {-0.66f, 0}}, {0, 0});
        case Heart: return heart(0.95f, {0, 0});
        case Plus: return Mesh::rect(-0.26f, -0.85f, 0.52f, 1.7f) + Mesh::rect(-0.85f, -0.26f, 1.7f, 0.52f);
        case Moon: return crescent(0.88f, 55.0f, 0.42f);
        // The arc sweeps 260 degrees and leaves 100 open; the single tip point closes that gap and
        // forms the drop's point.
        case Drop: {
            std::vector<Pt> pts{{0, -0.95f}};
            for (const Pt& p : Mesh::circlePoints({0, 0.3f}, 0.58f, -40, 220, 40)) pts.push_back(p);
            return Mesh::fan(pts, {0, 0.25f});
        }
        // The stem begins just inside the lower left end of the turned lens, so the two parts
        // join.
        case Leaf: return lens(0.92f, 0.56f, 40.0f) + Mesh::line({-0.5f, 0.62f}, {-0.78f, 0.9f}, 0.14f);
        case Hexagon: return Mesh::regular({0, 0}, 6, 0.9f, 30);
        case Pentagon: return Mesh::regular({0, 0.06f}, 5, 0.92f);
        case Ring: return Mesh::ring({0, 0}, 0.86f, 0.46f, 64);
        case Arrow:
            return Mesh::triangle({0, -0.92f}, {0.82f, 0.02f}, {-0.82f, 0.02f}) + Mesh::rect(-0.3f, -0.05f, 0.6f, 0.95f);
        // Two long wedges, one pointing up and one down, overlap between y = -0.14 and 0.12. The
        // third piece bridges them across the middle.
        case Bolt:
            return Mesh::fan({{0.32f, -0.95f}, {-0.55f, 0.12f}, {0.02f, 0.12f}}) +
                   Mesh::fan({{-0.28f, 0.95f}, {0.55f, -0.14f}, {-0.02f, -0.14f}}) +
                   Mesh::fan({{0.1f, -0.3f}, {0.1f, 0.14f}, {-0.1f, 0.3f}, {-0.1f, -0.14f}});
        case Hexagram: return Mesh::star({0, 0}, 6, 0.95f, 0.55f);
        case Saltire:
            return Mesh::rect(-0.22f, -0.95f, 0.44f, 1.9f).transformed(1.0f, 45.0f, {0, 0}) +
                   Mesh::rect(-0.22f, -0.95f, 0.44f, 1.9f).transformed(1.0f, -45.0f, {0, 0});
        case Octagon: return Mesh::regular({0, 0}, 8, 0.9f, 22.5f);
        // The leaves sit 0.4 from the middle with radius 0.36, so they stop 0.04 short of it; the
        // small disc closes that hole.
        case Clover: {
            Mesh m = Mesh::disc({0, -0.08f}, 0.3f, 24);
            for (int i = 0; i < 4; ++i) {
                const float a = kPi / 2 * static_cast<float>(i) + kPi / 4;
                m.add(Mesh::disc({0.4f * std::cos(a), 0.4f * std::sin(a) - 0.08f}, 0.36f, 40));
            }
            return m + Mesh::line({0, 0}, {0.25f, 0.9f}, 0.14f);
        }
        // Petal centres are 0.55 out and also 0.55 apart, less than two radii of 0.34, so
        // neighbours overlap. Their inner edge, at 0.21, lies under the middle disc of radius
        // 0.36.
        case Flower: {
            Mesh m = Mesh::disc({0, 0}, 0.36f, 40);
            for (int i = 0; i < 6; ++i) {
                const float a = kPi / 3 * static_cast<float>(i);
                m.add(Mesh::disc({0.55f * std::cos(a), 0.55f * std::sin(a)}, 0.34f, 40));
            }
            return m;
        }
        case Crown:
            return Mesh::fan({{-0.9f, 0.62f}, {-0.9f, -0.55f}, {-0.45f, -0.05f}, {0, -0.8f}, {0.45f, -0.05f},
                              {0.9f, -0.55f}, {0.9f, 0.62f}},
                             {0, 0.35f}) +
                   Mesh::disc({-0.9f, -0.6f}, 0.13f, 20) + Mesh::disc({0, -0.85f}, 0.13f, 20) + Mesh::disc({0.9f, -0.6f}, 0.13f, 20);
        case House:
            return Mesh::triangle({0, -0.92f}, {0.95f, -0.05f}, {-0.95f, -0.05f}) + Mesh::rect(-0.66f, -0.1f, 1.32f, 0.98f);
        // The rays start at 0.6 while the disc ends at 0.5, which leaves a visible gap between
        // them.
        case Sun: {
            Mesh m = Mesh::disc({0, 0}, 0.5f, 48);
            for (int i = 0; i < 8; ++i) {
                m.add(Mesh::triangle({-0.13f, -0.6f}, {0.13f, -0.6f}, {0, -0.97f}).transformed(1.0f, 45.0f * static_cast<float>(i), {0, 0}));
            }
            return m;
        }
        // The bar matches the outer discs: x from -0.83 to 0.9 and a lower edge at 0.5, giving the
        // cloud a flat base.
        case Cloud:
            return Mesh::disc({-0.45f, 0.12f}, 0.38f, 40) + Mesh::disc({0.08f, -0.18f}, 0.5f, 40) +
                   Mesh::disc({0.55f, 0.15f}, 0.35f, 40) + Mesh::roundRect(-0.83f, 0.05f, 1.73f, 0.45f, 0.22f);
        // The triangles' tips pass each other by 0.1, so the waist keeps some width instead of
        // shrinking to a point.
        case Hourglass:
            return Mesh::triangle({-0.72f, -0.9f}, {0.72f, -0.9f}, {0, 0.05f}) +
                   Mesh::triangle({-0.72f, 0.9f}, {0.72f, 0.9f}, {0, -0.05f}) + Mesh::rect(-0.85f, -0.98f, 1.7f, 0.16f) +
                   Mesh::rect(-0.85f, 0.82f, 1.7f, 0.16f);
        case Shield: {
            std::vector<Pt> pts{{-0.8f, -0.8f}, {0, -0.95f}, {0.8f, -0.8f}};
            // A quarter turn from the right corner (0.8, -0.8) at t = 0 to the bottom point (0,
            // 0.95) at t = 1.
            for (int i = 0; i <= 20; ++i) {
                const float t = static_cast<float>(i) / 20.0f;
                pts.push_back({0.8f * std::cos(t * kPi / 2), -0.8f + 1.75f * std::sin(t * kPi / 2)});
            }
            // Counting down carries the outline on from the bottom point to the left corner;
            // counting up would jump across the shape.
            for (int i = 20; i >= 0; --i) {
                const float t = static_cast<float>(i) / 20.0f;
                pts.push_back({-0.8f * std::cos(t * kPi / 2), -0.8f + 1.75f * std::sin(t * kPi / 2)});
            }
            // The walk above lists the bottom point twice; harmless for a fan.
            return Mesh::fan(pts, {0, 0});
        }
        case Tree:
            return Mesh::triangle({0, -0.95f}, {0.55f, -0.3f}, {-0.55f, -0.3f}) +
                   Mesh::triangle({0, -0.6f}, {0.75f, 0.2f}, {-0.75f, 0.2f}) +
                   Mesh::triangle({0, -0.2f}, {0.92f, 0.62f}, {-0.92f, 0.62f}) + Mesh::rect(-0.15f, 0.55f, 0.3f, 0.4f);
        case Mushroom: {
            std::vector<Pt> cap = Mesh::circlePoints({0, 0.05f}, 0.9f, 180, 360, 40);
            return Mesh::fan(cap, {0, -0.2f}) + Mesh::roundRect(-0.28f, 0.0f, 0.56f, 0.9f, 0.14f);
        }
        case Fish:
            return Mesh::ellipse({0.15f, 0}, 0.62f, 0.42f, 48) + Mesh::triangle({-0.35f, 0}, {-0.92f, -0.5f}, {-0.92f, 0.5f});
        case Sparkle: return Mesh::star({0, 0}, 4, 0.97f, 0.25f);
        case Target: return Mesh::ring({0, 0}, 0.9f, 0.66f, 64) + Mesh::ring({0, 0}, 0.48f, 0.3f, 48) + Mesh::disc({0, 0}, 0.14f, 24);
        case HalfDisc: return Mesh::fan(Mesh::circlePoints({0, 0.35f}, 0.95f, 180, 360, 48), {0, 0.1f});
        case Trapezoid: return Mesh::fan({{-0.48f, -0.62f}, {0.48f, -0.62f}, {0.95f, 0.62f}, {-0.95f, 0.62f}});
        case Gear: return gear(0.95f, 0.7f, 0.3f, 8);
        case Flag:
            return Mesh::rect(-0.72f, -0.95f, 0.16f, 1.9f) +
                   Mesh::fan({{-0.56f, -0.9f}, {0.85f, -0.55f}, {-0.56f, -0.15f}}, {-0.2f, -0.53f});
        // The last transformed call just moves the leaf to where the stems meet, since lens has
        // already turned it about its own centre.
        case Cherries:
            return Mesh::disc({-0.42f, 0.5f}, 0.38f, 40) + Mesh::disc({0.45f, 0.42f}, 0.38f, 40) +
                   Mesh::line({-0.42f, 0.2f}, {0.12f, -0.85f}, 0.1f) + Mesh::line({0.45f, 0.1f}, {0.12f, -0.85f}, 0.1f) +
                   lens(0.3f, 0.14f, 70.0f).transformed(1.0f, 0.0f, {0.45f, -0.78f});
        // The head is turned about the origin, not its own centre, so the turn moves it too: from
        // (-0.3, 0.6) to about (-0.08, 0.67), where it meets the lower end of the stem.
        case Note:
            return Mesh::ellipse({-0.3f, 0.6f}, 0.38f, 0.3f, 40).transformed(1.0f, -20.0f, {0, 0}) +
                   Mesh::rect(0.0f, -0.92f, 0.14f, 1.45f) + Mesh::fan({{0.1f, -0.92f}, {0.72f, -0.5f}, {0.62f, -0.25f}, {0.1f, -0.55f}});
        // The width factor grows downwards, which makes the egg blunt below: at y = 0.5 the half
        // width is about 0.64, at y = -0.5 about 0.54.
        case Egg: {
            std::vector<Pt> pts;
            for (int i = 0; i < 64; ++i) {
                const float t = 2 * kPi * static_cast<float>(i) / 64.0f;
                const float y = -std::cos(t);
                const float wide = 0.68f * (1.0f + 0.18f * y);
                pts.push_back({wide * std::sin(t), 0.92f * y});
            }
            return Mesh::fan(pts, {0, 0});
        }
        case Bell: {
            std::vector<Pt> pts{{-0.85f, 0.6f}};
            for (const Pt& p : Mesh::circlePoints({0, -0.2f}, 0.6f, 180, 360, 32)) pts.push_back(p);
            pts.push_back({0.85f, 0.6f});
            return Mesh::fan(pts, {0, 0.1f}) + Mesh::disc({0, 0.72f}, 0.2f, 24) + Mesh::disc({0, -0.82f}, 0.12f, 20);
        }
        case Key:
            return Mesh::ring({-0.45f, 0}, 0.45f, 0.2f, 40) + Mesh::rect(-0.05f, -0.1f, 1.0f, 0.2f) +
                   Mesh::rect(0.6f, 0.05f, 0.15f, 0.32f) + Mesh::rect(0.82f, 0.05f, 0.13f, 0.4f);
        case Spade:
            return heart(0.9f, {0, 0}).transformed(1.0f, 180.0f, {0, -0.08f}) +
                   Mesh::triangle({0, 0.2f}, {0.38f, 0.95f}, {-0.38f, 0.95f});
        case Club:
            return Mesh::disc({0, -0.45f}, 0.38f, 40) + Mesh::disc({-0.45f, 0.15f}, 0.38f, 40) +
                   Mesh::disc({0.45f, 0.15f}, 0.38f, 40) + Mesh::triangle({0, -0.1f}, {0.35f, 0.95f}, {-0.35f, 0.95f});
        case Bow:
            return Mesh::triangle({0, 0}, {-0.95f, -0.65f}, {-0.95f, 0.65f}) + Mesh::triangle({0, 0}, {0.95f, -0.65f}, {0.95f, 0.65f}) +
                   Mesh::disc({0, 0}, 0.24f, 24);
        case Anchor:
            return Mesh::ring({0, -0.72f}, 0.22f, 0.09f, 24) + Mesh::rect(-0.08f, -0.5f, 0.16f, 1.35f) +
                   Mesh::rect(-0.45f, -0.35f, 0.9f, 0.15f) + Mesh::arc({0, 0.15f}, 0.8f, 0.64f, 20, 160, 32) +
                   Mesh::triangle({0.62f, 0.25f}, {0.95f, 0.3f}, {0.8f, 0.0f}) +
                   Mesh::triangle({-0.62f, 0.25f}, {-0.95f, 0.3f}, {-0.8f, 0.0f});
        case Cup:
            return Mesh::fan({{-0.62f, -0.8f}, {0.62f, -0.8f}, {0.42f, 0.15f}, {-0.42f, 0.15f}}) +
                   Mesh::arc({0.62f, -0.45f}, 0.34f, 0.2f, -90, 90, 24) + Mesh::arc({-0.62f, -0.45f}, 0.34f, 0.2f, 90, 270, 24) +
                   Mesh::rect(-0.1f, 0.1f, 0.2f, 0.5f) + Mesh::roundRect(-0.5f, 0.58f, 1.0f, 0.3f, 0.08f);
        // Reached for Count, as are values outside the enum; the result is a default Mesh.
        case Count: break;
    }
    return {};
}

// Returns a string literal, so the caller must not free it. Count and out-of-range ids give an
// empty string, not null.
const char* Symbols::name(Id id) {
    static const char* const kNames[] = {
        "circle", "square", "triangle", "star", "diamond", "heart", "plus", "moon", "drop", "leaf",
        "hexagon", "pentagon", "ring", "arrow", "bolt", "hexagram", "saltire", "octagon", "clover", "flower",
        "crown", "house", "sun", "cloud", "hourglass", "shield", "tree", "mushroom", "fish", "sparkle",
        "target", "halfdisc", "trapezoid", "gear", "flag", "cherries", "note", "egg", "bell", "key",
        "spade", "club", "bow", "anchor", "cup"};
    // Catches a missing or extra name at compile time, but not two names in the wrong order.
    static_assert(sizeof(kNames) / sizeof(kNames[0]) == Count);
    return (id >= 0 && id < Count) ? kNames[id] : "";
}

} // namespace art

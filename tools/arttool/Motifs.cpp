/*
 * Draws small pictures such as coins, chests and locks on a Canvas by stacking filled meshes,
 * where later fills cover earlier ones. The order of the calls within a motif therefore decides
 * what lies in front. Dimensions are mostly fractions of one size argument, so a motif keeps its
 * proportions at any scale; button() also has fixed pixel insets. Many motifs go through inked(),
 * which gives them a common outline and gradient, and some join several pieces into one mesh first
 * so that they share both.
 */
#include "tools/arttool/Motifs.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "tools/arttool/Canvas.h"
#include "tools/arttool/Symbols.h"

namespace art {

namespace {

constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;

Pt at(Pt c, float r, float deg) { return {c.x + r * std::cos(deg * kDeg), c.y + r * std::sin(deg * kDeg)}; }

// The symbol's own coordinates are multiplied by r, and its origin lands on centre.
Mesh sym(Symbols::Id id, Pt centre, float r, float rot = 0) { return Symbols::shape(id).transformed(r, rot, centre); }

}  // namespace

void Motifs::inked(Canvas& c, const Mesh& m, Rgba fill, float outlineWidth) {
    // The outline is the whole shape grown on every side, not a hollow line, so it must come
    // before the fill or it would cover it.
    c.outline(m, outlineWidth, fill.shade(-0.65f));
    c.fill(m, fill.shade(0.3f), fill.shade(-0.08f));
}

// An unlit star ignores the fill colour, uses fixed greys and gets no highlights.
void Motifs::star(Canvas& c, Pt centre, float r, Rgba fill, bool lit) {
    const Mesh outer = Mesh::star(centre, 5, r, r * 0.48f);
    c.outline(outer, r * 0.07f, lit ? fill.shade(-0.55f) : Rgba(70, 70, 90));
    c.fill(outer, lit ? fill.shade(0.35f) : Rgba(150, 150, 170), lit ? fill.shade(-0.1f) : Rgba(110, 110, 130));
    if (lit) {
        // The smaller star is translucent, so the gradient beneath still shows through it.
        c.fill(Mesh::star({centre.x, centre.y + r * 0.02f}, 5, r * 0.55f, r * 0.27f), fill.shade(0.55f).withAlpha(170));
        c.fill(Mesh::ellipse({centre.x - r * 0.22f, centre.y - r * 0.35f}, r * 0.12f, r * 0.07f, 16), Rgba(255, 255, 255, 200));
    }
}

void Motifs::coin(Canvas& c, Pt centre, float r) {
    c.fill(Mesh::disc(centre, r, 64), kGold.shade(-0.55f));
    // Leaves an edge of 0.08 r of the first disc showing as the rim, 4 pixels for a radius of 50.
    c.fill(Mesh::disc(centre, r * 0.92f, 64), kGold.shade(0.2f), kGold.shade(-0.25f));
    c.fill(Mesh::ring(centre, r * 0.74f, r * 0.66f, 64), kGold.shade(-0.3f));
    c.fill(Mesh::star(centre, 5, r * 0.45f, r * 0.2f), kGold.shade(-0.3f));
    c.fill(Mesh::ellipse({centre.x - r * 0.4f, centre.y - r * 0.45f}, r * 0.18f, r * 0.1f, 16).transformed(1, 0, {0, 0}),
           Rgba(255, 255, 255, 190));
}

void Motifs::coinPile(Canvas& c, Pt centre, float r) {
    coin(c, {centre.x - r * 0.42f, centre.y + r * 0.25f}, r * 0.55f);
    coin(c, {centre.x + r * 0.42f, centre.y + r * 0.25f}, r * 0.55f);
    // Drawn last so that it rests in front of the lower two. Those have their centres 0.84 r apart
    // with radii of 0.55 r, so they overlap each other as well.
    coin(c, {centre.x, centre.y - r * 0.3f}, r * 0.6f);
}

void Motifs::heart(Canvas& c, Pt centre, float r, Rgba fill) {
    inked(c, sym(Symbols::Heart, centre, r), fill, r * 0.07f);
    c.fill(Mesh::ellipse({centre.x - r * 0.42f, centre.y - r * 0.38f}, r * 0.16f, r * 0.1f, 16), Rgba(255, 255, 255, 200));
}

// Four layers: edge, lower lip, face and gloss. The fixed insets need w of at least 28 and h of at
// least 14, or roundRect() would be given negative sizes.
void Motifs::button(Canvas& c, float x, float y, float w, float h, Rgba colour) {
    const float rad = h * 0.42f;
    c.fill(Mesh::roundRect(x, y, w, h, rad), colour.shade(-0.6f));
    // Inset and radius both change by 3, which keeps the inner corners concentric with the outer
    // ones.
    c.fill(Mesh::roundRect(x + 3, y + 3, w - 6, h - 6, rad - 3), colour.shade(-0.25f));
    // The face is 8 pixels shorter than the layer below, which stays visible as a lip along the
    // bottom. For h = 60 the face ends at y + 49, the lip at y + 57 and the edge at y + 60.
    c.fill(Mesh::roundRect(x + 3, y + 3, w - 6, h - 14, rad - 3), colour.shade(0.25f), colour);
    c.fill(Mesh::roundRect(x + 14, y + 8, w - 28, h * 0.22f, h * 0.11f), Rgba(255, 255, 255, 110));
}

void Motifs::roundButton(Canvas& c, Pt centre, float r, Rgba colour) {
    c.fill(Mesh::disc(centre, r, 64), colour.shade(-0.6f));
    // This disc is shifted down and the face up, so the lip shows at the bottom only. For r = 50
    // the lower edges lie 50, 48.5 and 42 below the centre, while at the top the face reaches
    // higher than this disc.
    c.fill(Mesh::disc({centre.x, centre.y + r * 0.04f}, r * 0.93f, 64), colour.shade(-0.25f));
    c.fill(Mesh::disc({centre.x, centre.y - r * 0.04f}, r * 0.88f, 64), colour.shade(0.3f), colour);
    c.fill(Mesh::ellipse({centre.x, centre.y - r * 0.55f}, r * 0.5f, r * 0.16f, 32), Rgba(255, 255, 255, 100));
}

// The shaft is an arc with half the thickness on either side of r, and the head is a triangle
// whose base sits at toDeg.
Mesh Motifs::curvedArrow(Pt centre, float r, float thickness, float fromDeg, float toDeg) {
    Mesh m = Mesh::arc(centre, r + thickness / 2, r - thickness / 2, fromDeg, toDeg, 40);
    const float dir = toDeg > fromDeg ? 1.0f : -1.0f;
    // The tip lies 28 degrees past the end in the direction of travel: an arrow from 0 to 270 has
    // it at 298, one from 270 to 0 at -28.
    const Pt tip = at(centre, r, toDeg + dir * 28.0f);
    m.add(Mesh::triangle(at(centre, r + thickness * 1.15f, toDeg), at(centre, r - thickness * 1.15f, toDeg), tip));
    return m;
}

void Motifs::bulb(Canvas& c, Pt centre, float r) {
    const Rgba glass = hex(0xFFE066);
    // The glow comes first so that the bulb stands in front of it.
    c.glow(centre, r * 1.1f, Rgba(255, 240, 150, 120));
    // Round glass and tapering neck form one mesh, so the outline runs around both and leaves no
    // seam where they overlap.
    const Mesh globe = Mesh::disc({centre.x, centre.y - r * 0.18f}, r * 0.62f, 48) +
                       Mesh::fan({{centre.x - r * 0.42f, centre.y + r * 0.1f}, {centre.x + r * 0.42f, centre.y + r * 0.1f},
                                  {centre.x + r * 0.26f, centre.y + r * 0.48f}, {centre.x - r * 0.26f, centre.y + r * 0.48f}});
    inked(c, globe, glass, r * 0.07f);
    // Starts at 0.48 r, exactly where the neck ends.
    const Mesh base = Mesh::roundRect(centre.x - r * 0.28f, centre.y + r * 0.48f, r * 0.56f, r * 0.36f, r * 0.08f);
    inked(c, base, Rgba(150, 160, 180), r * 0.06f);
    c.fill(Mesh::rect(centre.x - r * 0.28f, centre.y + r * 0.6f, r * 0.56f, r * 0.05f), Rgba(90, 100, 120));
    c.fill(Mesh::ellipse({centre.x - r * 0.25f, centre.y - r * 0.4f}, r * 0.14f, r * 0.2f, 16), Rgba(255, 255, 255, 200));
}

void Motifs::tray(Canvas& c, Pt centre, float r, bool withPlus) {
    const Mesh body = Mesh::roundRect(centre.x - r * 0.9f, centre.y - r * 0.45f, r * 1.8f, r * 0.95f, r * 0.18f);
    inked(c, body, hex(0x8D6E63), r * 0.06f);
    for (int i = 0; i < 3; ++i) {
        // Wells are 0.46 r wide at steps of 0.54 r, which leaves gaps of 0.08 r. The last one ends
        // at 0.76 r, inside the body's edge at 0.9 r.
        c.fill(Mesh::roundRect(centre.x - r * 0.78f + static_cast<float>(i) * r * 0.54f, centre.y - r * 0.32f, r * 0.46f, r * 0.62f, r * 0.08f),
               hex(0x5D4037));
    }
    if (withPlus) {
        // The badge sits over the upper right corner of the tray but still ends within r of the
        // centre on each axis, at 0.97 r across and 0.92 r up.
        const Pt p{centre.x + r * 0.55f, centre.y - r * 0.5f};
        c.fill(Mesh::disc(p, r * 0.42f, 40), hex(0x1B5E20));
        c.fill(Mesh::disc(p, r * 0.36f, 40), hex(0x81C784), hex(0x43A047));
        c.fill(Mesh::rect(p.x - r * 0.24f, p.y - r * 0.07f, r * 0.48f, r * 0.14f), Rgba(255, 255, 255));
        c.fill(Mesh::rect(p.x - r * 0.07f, p.y - r * 0.24f, r * 0.14f, r * 0.48f), Rgba(255, 255, 255));
    }
}

void Motifs::chest(Canvas& c, Pt centre, float r, Rgba body, bool open) {
    const Rgba band = hex(0xFFCA28);
    const float w = r * 1.7f, h = r * 0.9f;
    // y is the top edge of the box, and the lid parts are placed upwards from it. For r = 100 the
    // box is 170 by 90 and runs from 18 above the centre to 72 below.
    const float x = centre.x - w / 2, y = centre.y - h * 0.2f;
    // All of the open lid and the contents are painted before the box, whose front then hides
    // their lower parts.
    if (open) {
        c.glow({centre.x, y}, r * 1.1f, Rgba(255, 245, 170, 200));
        // The lid tipped back behind the box.
        inked(c, Mesh::roundRect(x + w * 0.05f, y - h * 0.95f, w * 0.9f, h * 0.55f, r * 0.12f), body.shade(-0.1f), r * 0.05f);
        c.fill(Mesh::rect(x + w * 0.05f, y - h * 0.46f, w * 0.9f, h * 0.1f), band.shade(-0.2f));
        // The dark inside reaches 0.05 h below the top edge, so no gap appears between it and the
        // box.
        c.fill(Mesh::rect(x + w * 0.1f, y - h * 0.3f, w * 0.8f, h * 0.35f), hex(0x3E2723));
        c.fill(Mesh::disc({centre.x - r * 0.25f, y - h * 0.08f}, r * 0.2f, 24), band);
        c.fill(Mesh::disc({centre.x + r * 0.2f, y - h * 0.12f}, r * 0.22f, 24), band.shade(0.2f));
        star(c, {centre.x, y - h * 0.28f}, r * 0.28f, band);
    }
    inked(c, Mesh::roundRect(x, y, w, h, r * 0.1f), body, r * 0.06f);
    c.fill(Mesh::rect(x, y + h * 0.12f, w, h * 0.1f), band);
    c.fill(Mesh::rect(x + w * 0.14f, y, w * 0.1f, h), band);
    c.fill(Mesh::rect(x + w * 0.76f, y, w * 0.1f, h), band);
    if (!open) {
        // The closed lid is painted after the box and overlaps it by 0.07 h, which hides the seam.
        // It also stands out by 0.04 r on each side.
        const Mesh lid = Mesh::roundRect(x - r * 0.04f, y - h * 0.55f, w + r * 0.08f, h * 0.62f, r * 0.2f);
        inked(c, lid, body.shade(0.08f), r * 0.06f);
        // The lid has covered the upper ends of the straps, so they are continued here at the same
        // x positions as on the box.
        c.fill(Mesh::rect(x + w * 0.14f, y - h * 0.55f, w * 0.1f, h * 0.62f), band);
        c.fill(Mesh::rect(x + w * 0.76f, y - h * 0.55f, w * 0.1f, h * 0.62f), band);
        // The clasp straddles the lid's lower edge and must therefore follow both lid and straps.
        inked(c, Mesh::roundRect(centre.x - r * 0.16f, y - h * 0.12f, r * 0.32f, r * 0.36f, r * 0.06f), band, r * 0.04f);
        c.fill(Mesh::disc({centre.x, y + h * 0.04f}, r * 0.06f, 12), hex(0x3E2723));
    }
}

void Motifs::egg(Canvas& c, Pt centre, float r, bool open) {
    const Rgba shell = hex(0xFFF3D6);
    if (!open) {
        inked(c, sym(Symbols::Egg, centre, r * 0.95f), shell, r * 0.06f);
        // A zigzag stripe between two lines of five points. band() pairs them by index, so both
        // lists need the same count and the same left to right order.
        c.fill(Mesh::band({{centre.x - r * 0.62f, centre.y + r * 0.05f}, {centre.x - r * 0.3f, centre.y - r * 0.12f},
                           {centre.x, centre.y + r * 0.05f}, {centre.x + r * 0.3f, centre.y - r * 0.12f},
                           {centre.x + r * 0.62f, centre.y + r * 0.05f}},
                          {{centre.x - r * 0.64f, centre.y + r * 0.22f}, {centre.x - r * 0.3f, centre.y + r * 0.05f},
                           {centre.x, centre.y + r * 0.22f}, {centre.x + r * 0.3f, centre.y + r * 0.05f},
                           {centre.x + r * 0.64f, centre.y + r * 0.22f}}),
               hex(0xE57373));
        c.fill(Mesh::disc({centre.x - r * 0.25f, centre.y - r * 0.45f}, r * 0.09f, 16), hex(0x64B5F6));
        c.fill(Mesh::disc({centre.x + r * 0.22f, centre.y - r * 0.3f}, r * 0.07f, 16), hex(0x81C784));
        c.fill(Mesh::disc({centre.x + r * 0.1f, centre.y + r * 0.55f}, r * 0.08f, 16), hex(0xBA68C8));
        return;
    }
    c.glow({centre.x, centre.y - r * 0.1f}, r, Rgba(255, 240, 160, 200));
    // Angles 0 to 180 are the lower half of the circle, as y grows downwards. The second fan adds
    // the jagged rim, and its centre lies below the rim points so that its slices run down into
    // the half disc.
    const Mesh bottom = Mesh::fan(Mesh::circlePoints({centre.x, centre.y + r * 0.1f}, r * 0.66f, 0, 180, 32), {centre.x, centre.y + r * 0.3f}) +
                        Mesh::fan({{centre.x - r * 0.66f, centre.y + r * 0.1f}, {centre.x - r * 0.4f, centre.y - r * 0.08f},
                                   {centre.x - r * 0.15f, centre.y + r * 0.1f}, {centre.x + r * 0.15f, centre.y - r * 0.08f},
                                   {centre.x + r * 0.4f, centre.y + r * 0.1f}, {centre.x + r * 0.66f, centre.y - r * 0.08f},
                                   {centre.x + r * 0.66f, centre.y + r * 0.12f}},
                                  {centre.x, centre.y + r * 0.2f});
    // The star precedes the shell so that its lower points disappear behind the rim.
    star(c, {centre.x, centre.y - r * 0.35f}, r * 0.45f, kGold);
    inked(c, bottom, shell, r * 0.06f);
}

void Motifs::pointer(Canvas& c, Pt tip, float s) {
    const Rgba skin = hex(0xFFD7B5);
    // The line starts 0.12 s below the tip and its round cap has a radius of 0.11 s, so the
    // fingertip ends just under the given point and the hand hangs below it.
    const Mesh finger = Mesh::line({tip.x, tip.y + s * 0.12f}, {tip.x, tip.y + s * 0.55f}, s * 0.22f);
    const Mesh palm = Mesh::roundRect(tip.x - s * 0.14f, tip.y + s * 0.42f, s * 0.62f, s * 0.5f, s * 0.16f);
    const Mesh knuckles = Mesh::disc({tip.x + s * 0.2f, tip.y + s * 0.47f}, s * 0.11f, 20) +
                          Mesh::disc({tip.x + s * 0.38f, tip.y + s * 0.5f}, s * 0.1f, 20);
    const Mesh thumb = Mesh::line({tip.x - s * 0.1f, tip.y + s * 0.62f}, {tip.x - s * 0.3f, tip.y + s * 0.5f}, s * 0.16f);
    // Joined before drawing so that one outline surrounds the whole hand and one gradient spans
    // it; outlining the parts singly would draw lines across it.
    const Mesh hand = finger + palm + knuckles + thumb;
    c.outline(hand, s * 0.035f, hex(0x6D4C41));
    c.fill(hand, skin.shade(0.2f), skin.shade(-0.1f));
    // Covers the palm's lower edge, which ends at 0.92 s, with a strip from 0.86 s to 1.02 s.
    c.fill(Mesh::roundRect(tip.x - s * 0.18f, tip.y + s * 0.86f, s * 0.7f, s * 0.16f, s * 0.05f), hex(0x42A5F5));
}

void Motifs::paw(Canvas& c, Pt centre, float r, Rgba colour) {
    Mesh m = Mesh::ellipse({centre.x, centre.y + r * 0.25f}, r * 0.48f, r * 0.4f, 40);
    // Toe centres in units of r, mirrored about the vertical axis.
    const float toes[4][2] = {{-0.62f, -0.18f}, {-0.24f, -0.55f}, {0.24f, -0.55f}, {0.62f, -0.18f}};
    for (const auto& t : toes) m.add(Mesh::ellipse({centre.x + t[0] * r, centre.y + t[1] * r}, r * 0.2f, r * 0.25f, 24));
    c.fill(m, colour);
}

void Motifs::lock(Canvas& c, Pt centre, float r, Rgba colour) {
    // Angles 180 to 360 give the upper half ring. The legs are 0.17 r wide, the same as the ring
    // (0.5 - 0.33), and start 0.01 r above its ends so that no gap opens.
    const Mesh shackle = Mesh::arc({centre.x, centre.y - r * 0.15f}, r * 0.5f, r * 0.33f, 180, 360, 32) +
                         Mesh::rect(centre.x - r * 0.5f, centre.y - r * 0.16f, r * 0.17f, r * 0.3f) +
                         Mesh::rect(centre.x + r * 0.33f, centre.y - r * 0.16f, r * 0.17f, r * 0.3f);
    inked(c, shackle, Rgba(190, 195, 205), r * 0.06f);
    // Painted after the shackle, whose legs reach down to 0.14 r, so that their ends vanish behind
    // the body's top at 0.05 r.
    inked(c, Mesh::roundRect(centre.x - r * 0.72f, centre.y + r * 0.05f, r * 1.44f, r * 0.9f, r * 0.16f), colour, r * 0.06f);
    c.fill(Mesh::disc({centre.x, centre.y + r * 0.4f}, r * 0.14f, 20) + Mesh::rect(centre.x - r * 0.05f, centre.y + r * 0.4f, r * 0.1f, r * 0.28f),
           colour.shade(-0.6f));
}

void Motifs::check(Canvas& c, Pt centre, float r, Rgba colour) {
    // Both strokes share the corner point, where their round caps merge into a smooth bend.
    const Mesh m = Mesh::line({centre.x - r * 0.6f, centre.y}, {centre.x - r * 0.15f, centre.y + r * 0.45f}, r * 0.3f) +
                   Mesh::line({centre.x - r * 0.15f, centre.y + r * 0.45f}, {centre.x + r * 0.65f, centre.y - r * 0.5f}, r * 0.3f);
    inked(c, m, colour, r * 0.08f);
}

void Motifs::palette(Canvas& c, Pt centre, float r) {
    const Mesh board = Mesh::ellipse(centre, r * 0.95f, r * 0.8f, 64);
    inked(c, board, hex(0xD7A86E), r * 0.06f);
    const Rgba paints[5] = {hex(0xE53935), hex(0xFDD835), hex(0x43A047), hex(0x1E88E5), hex(0x8E24AA)};
    for (int i = 0; i < 5; ++i) {
        // The dabs sit at 160, 215, 270, 325 and 380 degrees, so they run from the left over the
        // top to the right.
        const Pt p = at(centre, r * 0.55f, 160.0f + 55.0f * static_cast<float>(i));
        c.fill(Mesh::disc(p, r * 0.19f, 24), paints[i].shade(-0.4f));
        c.fill(Mesh::disc(p, r * 0.16f, 24), paints[i]);
    }
    c.fill(Mesh::disc({centre.x + r * 0.35f, centre.y + r * 0.3f}, r * 0.17f, 24), hex(0x8D5A2B));
}

void Motifs::trophy(Canvas& c, Pt centre, float r, Rgba colour) {
    inked(c, sym(Symbols::Cup, centre, r), colour, r * 0.07f);
    // Comes after the cup because it lies on the cup's face.
    c.fill(Mesh::star({centre.x, centre.y - r * 0.42f}, 5, r * 0.24f, r * 0.11f), colour.shade(0.6f));
}

void Motifs::mapPin(Canvas& c, Pt centre, float r, Rgba colour) {
    // The outline begins with the bottom tip. The arc from 140 to 400 degrees then goes from the
    // lower left over the top to the lower right, and fan() closes the last side back to the tip.
    std::vector<Pt> pts{{centre.x, centre.y + r * 0.95f}};
    for (const Pt& p : Mesh::circlePoints({centre.x, centre.y - r * 0.25f}, r * 0.62f, 140, 400, 40)) pts.push_back(p);
    inked(c, Mesh::fan(pts, {centre.x, centre.y - r * 0.2f}), colour, r * 0.07f);
    c.fill(Mesh::disc({centre.x, centre.y - r * 0.25f}, r * 0.26f, 32), Rgba(255, 255, 255));
}

void Motifs::cloud(Canvas& c, Pt centre, float w, float h, Rgba colour) {
    // Width and height are halved because they act as scale factors from the middle, like a radius
    // in each direction.
    const Mesh m = Symbols::shape(Symbols::Cloud).transformed(w / 2, h / 2, 0.0f, centre);
    // The same shape moved down by 0.06 h and painted first, so that only a strip along the lower
    // edges remains visible.
    c.fill(m.transformed(1, 0, {0, h * 0.06f}), colour.shade(-0.15f));
    c.fill(m, colour);
}

} // namespace art

#pragma once

#include "tools/arttool/Mesh.h"
#include "tools/arttool/Rgba.h"

namespace art {

class Canvas;

// Drawn pieces shared by the icons, panels and armature parts. Each takes a
// centre and a radius (or a box) in the canvas's logical pixels.
class Motifs {
public:
    static constexpr Rgba kInk{40, 30, 50};  // outline colour of the icons
    static constexpr Rgba kGold{255, 196, 40};
    static constexpr Rgba kRed{232, 64, 72};

    static void star(Canvas& c, Pt centre, float r, Rgba fill, bool lit = true);
    static void coin(Canvas& c, Pt centre, float r);
    static void coinPile(Canvas& c, Pt centre, float r);
    static void heart(Canvas& c, Pt centre, float r, Rgba fill);
    // A pill button with a gradient, a darker bottom edge and a gloss.
    static void button(Canvas& c, float x, float y, float w, float h, Rgba colour);
    static void roundButton(Canvas& c, Pt centre, float r, Rgba colour);
    // A curved arrow around `centre`, from `fromDeg` to `toDeg` with the head at the end.
    static Mesh curvedArrow(Pt centre, float r, float thickness, float fromDeg, float toDeg);
    static void bulb(Canvas& c, Pt centre, float r);
    static void tray(Canvas& c, Pt centre, float r, bool withPlus);
    // A chest: lid closed or raised, in a body colour with gold bands.
    static void chest(Canvas& c, Pt centre, float r, Rgba body, bool open);
    static void egg(Canvas& c, Pt centre, float r, bool open);
    static void pointer(Canvas& c, Pt tip, float size);  // a pointing hand, finger tip at `tip`
    static void paw(Canvas& c, Pt centre, float r, Rgba colour);
    static void lock(Canvas& c, Pt centre, float r, Rgba colour);
    static void check(Canvas& c, Pt centre, float r, Rgba colour);
    static void palette(Canvas& c, Pt centre, float r);
    static void trophy(Canvas& c, Pt centre, float r, Rgba colour);
    static void mapPin(Canvas& c, Pt centre, float r, Rgba colour);
    static void cloud(Canvas& c, Pt centre, float w, float h, Rgba colour);
    // A filled shape with the icon outline around it and a top-lit gradient.
    static void inked(Canvas& c, const Mesh& m, Rgba fill, float outlineWidth);
};

} // namespace art

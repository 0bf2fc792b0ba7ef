/*
 * Defines the tile themes and draws their tiles. buildThemes makes the table once, on the first
 * call of theme(), and the drawing code reads colours and faces from it. drawTile paints a whole
 * tile at any place and scale, using drawSymbol for the picture on it, while generate packs one
 * sheet per theme. Face numbers count from 1 and 0 means a blank tile, so lookups into the faces
 * vector subtract 1.
 */
#include "tools/arttool/TileThemes.h"

#include "tools/arttool/Canvas.h"
#include "tools/arttool/Output.h"
#include "tools/arttool/SheetPacker.h"

namespace art {

namespace {

// 25 colours far apart in hue and lightness; themes take them in different orders.
constexpr Rgba kPalette[TileThemes::kFaces] = {
    hex(0xE53935), hex(0xFB8C00), hex(0xF9A825), hex(0x7CB342), hex(0x2E7D32), hex(0x00897B), hex(0x00ACC1),
    hex(0x039BE5), hex(0x1E88E5), hex(0x3949AB), hex(0x5E35B1), hex(0x8E24AA), hex(0xD81B60), hex(0xF06292),
    hex(0x6D4C41), hex(0x546E7A), hex(0x9E9D24), hex(0x880E4F), hex(0x1A237E), hex(0xFF7043), hex(0x26A69A),
    hex(0xC79100), hex(0x7E57C2), hex(0x29B6F6), hex(0x37474F)};

// Gives the i-th symbol the palette entry (i * step + shift) % 25. The colours within a theme stay
// distinct as long as step shares no factor with 25, so it must not be a multiple of 5. Step and
// shift must not be negative, or the index could be.
std::vector<TileThemes::Face> drawnFaces(std::initializer_list<Symbols::Id> ids, int step, int shift) {
    std::vector<TileThemes::Face> faces;
    int i = 0;
    for (Symbols::Id id : ids) {
        faces.push_back({id, "", kPalette[(i * step + shift) % TileThemes::kFaces]});
        ++i;
    }
    return faces;
}

// As drawnFaces, but for text. Circle merely fills the symbol field; drawSymbol looks at the glyph
// first. With step 7 and shift 3 the palette entries run 3, 10, 17, 24, then 31 % 25 = 6.
std::vector<TileThemes::Face> glyphFaces(std::initializer_list<const char*> glyphs, int step, int shift) {
    std::vector<TileThemes::Face> faces;
    int i = 0;
    for (const char* g : glyphs) {
        faces.push_back({Symbols::Circle, g, kPalette[(i * step + shift) % TileThemes::kFaces]});
        ++i;
    }
    return faces;
}

// The position in this list is the theme's number in sheet names and in theme(). The list must
// hold kThemes entries, and a theme kFaces faces, because later lookups index without a bounds
// check.
std::vector<TileThemes::Theme> buildThemes() {
    using S = Symbols;
    std::vector<TileThemes::Theme> t;
    t.push_back({"garden", hex(0xFFFBEF), hex(0xF3E6C8), hex(0x7FB069), hex(0x3E5C2F),
                 drawnFaces({S::Circle, S::Square, S::Triangle, S::Star, S::Diamond, S::Heart, S::Plus, S::Moon, S::Drop,
                             S::Leaf, S::Ring, S::Arrow, S::Bolt, S::Hexagram, S::Saltire, S::Crown, S::Sun, S::Cloud,
                             S::Hourglass, S::Key, S::Fish, S::Sparkle, S::Mushroom, S::Anchor, S::Note},
                            1, 0)});
    t.push_back({"ocean", hex(0xF4FBFF), hex(0xD5ECF7), hex(0x3F88C5), hex(0x1D3F66),
                 glyphFaces({"\u2660", "\u265C", "\u2665", "\u2666", "\u2605", "\u2600", "\u2602", "\u2603", "\u266A",
                             "\u2693", "\u273F", "\u2744", "\u262F", "\u260E", "\u2708", "\u2702", "\u2699", "\u2618",
                             "\u265E", "\u265B", "\u2615", "\u2709", "\u263A", "\u26A1", "\u267B"},
                            7, 3)});
    t.push_back({"candy", hex(0xFFF5FA), hex(0xF9D9E8), hex(0xE0719E), hex(0x7A2E4F),
                 glyphFaces({"1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F", "G", "H", "J", "K",
                             "M", "N", "P", "R", "S", "T"},
                            11, 5)});
    // A symbol used in several themes changes colour with step and shift: the star takes palette
    // entry 3 in "garden", (18 * 3 + 7) % 25 = 11 here and 2 in "space".
    t.push_back({"night", hex(0xEEF1FA), hex(0xCCD4EC), hex(0x3B4A7A), hex(0x161D36),
                 drawnFaces({S::Shield, S::Tree, S::Mushroom, S::Fish, S::Sparkle, S::Target, S::HalfDisc, S::Trapezoid,
                             S::Gear, S::Flag, S::Cherries, S::Note, S::Key, S::Spade, S::Bow, S::Anchor, S::Cup,
                             S::Triangle, S::Star, S::Heart, S::Moon, S::Drop, S::Leaf, S::Ring, S::Arrow},
                            3, 7)});
    t.push_back({"autumn", hex(0xFFF3E0), hex(0xEBCFA5), hex(0xA9683A), hex(0x55301A),
                 glyphFaces({"\u265A", "\u265B", "\u265C", "\u265D", "\u265E", "\u265F", "\u266B", "\u2601", "\u2602",
                             "\u2691", "\u2696", "\u2694", "\u2697", "\u2622", "\u2623", "\u2668", "\u262E", "\u269B",
                             "\u270E", "\u2740", "\u2744", "\u2693", "\u260E", "\u2708", "\u2615"},
                            9, 11)});
    t.push_back({"space", hex(0xF7F2FF), hex(0xDCCDF5), hex(0x6A4C9C), hex(0x2D1B4E),
                 drawnFaces({S::Star, S::Moon, S::Sun, S::Sparkle, S::Ring, S::Target, S::Bolt, S::Hexagram, S::Drop,
                             S::Cloud, S::Gear, S::Diamond, S::Key, S::Bell, S::Crown, S::Bow, S::Flag, S::Note, S::Fish,
                             S::Hourglass, S::Arrow, S::Saltire, S::Heart, S::Clover, S::Anchor},
                            13, 2)});
    return t;
}

// The middle of the tile's face, not of the frame: drawTile puts the face at y = 2 to 130, whose
// middle is 66, while the frame's is 72.
constexpr Pt kSymbolCentre{64, 66};
constexpr float kSymbolSize = 84;

}  // namespace

// Wraps any index into range, negative ones included: 7 gives 1, and -1 gives (-1 + 6) % 6 = 5.
// The reference stays valid until the program ends, as the table is a static that is not changed.
const TileThemes::Theme& TileThemes::theme(int index) {
    static const std::vector<Theme> themes = buildThemes();
    return themes[static_cast<std::size_t>(((index % kThemes) + kThemes) % kThemes)];
}

void TileThemes::drawSymbol(Canvas& c, Pt centre, float size, const Face& face) {
    const Rgba dark = face.colour.shade(-0.6f);
    if (!face.glyph.empty()) {
        TextStyle st;
        st.face = FontCache::kSans;
        st.fill = face.colour;
        st.outline = dark;
        st.outlineWidth = size * 0.03f;
        c.textFit(face.glyph, centre, size, size, st);
        return;
    }
    // Symbol meshes reach about 1 from their origin, so half of size is the scale that fills the
    // box.
    const Mesh m = Symbols::shape(face.symbol).transformed(size / 2, 0.0f, centre);
    // The fill comes second and covers whatever part of the outline reaches inside the shape.
    c.outline(m, size * 0.035f, dark);
    c.fill(m, face.colour.shade(0.3f), face.colour);
}

void TileThemes::drawTile(Canvas& c, Pt origin, float scale, int themeIndex, int face) {
    const Theme& th = theme(themeIndex);
    auto at = [&](float x, float y, float w, float h, float r) {
        return Mesh::roundRect(origin.x + x * scale, origin.y + y * scale, w * scale, h * scale, r * scale);
    };
    // Layers go from back to front. In frame units the side ends at y = 142 and the face at 130,
    // so 12 units of side show below the face and make the tile look thick. The last layer is a
    // pale gloss along the top.
    c.fill(at(0, 0, kTileW, kTileH, 21), th.edge);
    c.fill(at(2, 8, kTileW - 4, kTileH - 10, 19), th.side.shade(0.15f), th.side.shade(-0.2f));
    c.fill(at(2, 2, kTileW - 4, kTileH - 16, 19), th.faceTop, th.faceBottom);
    c.fill(at(10, 6, kTileW - 20, 8, 4), Rgba(255, 255, 255, 150));
    // Values outside 1 to kFaces, 0 among them, leave the tile blank.
    if (face >= 1 && face <= kFaces) {
        drawSymbol(c, {origin.x + kSymbolCentre.x * scale, origin.y + kSymbolCentre.y * scale}, kSymbolSize * scale,
                   th.faces[static_cast<std::size_t>(face - 1)]);
    }
}

void TileThemes::generate(Output& out, FontCache& fonts) {
    for (int t = 0; t < kThemes; ++t) {
        SheetPacker sheet(1024);
        Canvas base(kTileW, kTileH, fonts);
        // The blank tile is painted once and copied under the faces, which gives the same picture
        // as drawTile at scale 1.
        drawTile(base, {0, 0}, 1.0f, t, 0);
        for (int f = 0; f <= kFaces; ++f) {
            Canvas c(kTileW, kTileH, fonts);
            c.copyFrom(base);
            if (f > 0) drawSymbol(c, kSymbolCentre, kSymbolSize, theme(t).faces[static_cast<std::size_t>(f - 1)]);
            sheet.add(f == 0 ? std::string("CardBase.png") : "Card(" + std::to_string(f) + ").png", c);
        }
        Canvas mask(kMaskW, kMaskH, fonts);
        mask.fill(Mesh::roundRect(0, 0, kMaskW, kMaskH, 20), Rgba(16, 20, 38, 210));
        sheet.add("CardMask.png", mask);
        sheet.writeSheet(out, "res/ThemeCard(" + std::to_string(t) + ")");
    }
}

} // namespace art

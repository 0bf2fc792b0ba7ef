#pragma once

#include <string>
#include <vector>

#include "tools/arttool/Mesh.h"
#include "tools/arttool/Rgba.h"
#include "tools/arttool/Symbols.h"

namespace art {

class Canvas;
class FontCache;
class Output;

// The tile sets: per theme a sheet "res/ThemeCard(<t>)" with the faces
// "Card(1).png" to "Card(25).png", the blank "CardBase.png" and the dark
// "CardMask.png" of covered tiles. Within a theme every face has its own
// symbol (and its own colour), so no two faces differ by colour alone.
class TileThemes {
public:
    static constexpr int kThemes = 6;
    static constexpr int kFaces = 25;
    // Frame size; the game draws tiles at 0.8, which makes about 102 x 115,
    // a 2 x 2 block of 57-pixel cells plus the tile's edge.
    static constexpr int kTileW = 128;
    static constexpr int kTileH = 144;
    // The mask is drawn at 0.85 on top of the 0.8 tile, so it is that much smaller.
    static constexpr int kMaskW = 120;
    static constexpr int kMaskH = 136;

    struct Face {
        Symbols::Id symbol = Symbols::Circle;  // used when glyph is empty
        std::string glyph;                     // a character of the DejaVu faces
        Rgba colour;
    };
    struct Theme {
        std::string name;
        Rgba faceTop, faceBottom, side, edge;
        std::vector<Face> faces;  // kFaces of them
    };

    static const Theme& theme(int index);

    // One tile with its top-left corner at `origin`, `scale` times the frame
    // size; face 0 is the blank base.
    static void drawTile(Canvas& c, Pt origin, float scale, int themeIndex, int face);
    // Just the symbol of a face, centred, filling a box of `size`.
    static void drawSymbol(Canvas& c, Pt centre, float size, const Face& face);

    static void generate(Output& out, FontCache& fonts);
};

} // namespace art

#pragma once

#include <vector>

namespace levelgen {

// A tile's anchor cell; the tile itself covers the 2 x 2 cells (x..x+1, y..y+1).
struct Tile {
    int x = 0;
    int y = 0;
};

// Anchors are kept inside the box that the board shows at full scale, so the
// occupied cells stay within columns -6..7 and rows -7..8.
constexpr int kMinX = -6, kMaxX = 6, kMinY = -7, kMaxY = 7;

// Layers bottom first; layer i of the vector is the document's "layer_<i+1>".
struct Layout {
    std::vector<std::vector<Tile>> layers;

    int tileCount() const;
    static bool overlap(const Tile& a, const Tile& b) {
        return a.x - b.x < 2 && b.x - a.x < 2 && a.y - b.y < 2 && b.y - a.y < 2;
    }
    // Covered by any tile of a higher layer (the layers are consecutive).
    bool covered(int layer, const Tile& t) const;
    int uncoveredCount() const;
    // Null when the layout keeps every rule of a shippable level, else what is wrong.
    const char* fault() const;
};

} // namespace levelgen

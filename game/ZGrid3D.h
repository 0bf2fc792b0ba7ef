#pragma once

#include <tuple>

// A grid cell of the board: column x (grows right), row y (grows up) and
// layer z (1 is the bottom). Ordered by z, then x, then y, so a map of cells
// walks the board layer by layer.
struct ZGrid3D {
    int x = 0;
    int y = 0;
    int z = 0;

    // The cell of a tile that is on no board.
    static const ZGrid3D INVALID;

    constexpr ZGrid3D() = default;
    constexpr ZGrid3D(int cx, int cy, int cz) : x(cx), y(cy), z(cz) {}

    friend constexpr bool operator==(const ZGrid3D& a, const ZGrid3D& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }
    friend constexpr bool operator<(const ZGrid3D& a, const ZGrid3D& b) {
        return std::tie(a.z, a.x, a.y) < std::tie(b.z, b.x, b.y);
    }
    // The cell `offset` away (all three fields added).
    constexpr ZGrid3D operator+(const ZGrid3D& offset) const { return {x + offset.x, y + offset.y, z + offset.z}; }
};

inline constexpr ZGrid3D ZGrid3D::INVALID{10000, 10000, 10000};

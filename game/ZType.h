#pragma once

#include <tuple>

// The face of a tile: its kind (a Card::Type) and its number within the
// kind. Three tiles of equal faces match.
struct ZType {
    int type = -1;
    int index = -1;

    // The face of a cleared tile.
    static const ZType NONE;

    constexpr ZType() = default;
    constexpr ZType(int t, int i) : type(t), index(i) {}

    friend constexpr bool operator==(const ZType& a, const ZType& b) { return a.type == b.type && a.index == b.index; }
    friend constexpr bool operator<(const ZType& a, const ZType& b) {
        return std::tie(a.type, a.index) < std::tie(b.type, b.index);
    }
};

inline constexpr ZType ZType::NONE{-1, -1};

#pragma once

#include <cstdint>

#include "tools/levelgen/Layout.h"

namespace levelgen {

// A rough difficulty probe for tuning the curve, not part of the pack: deals
// the level the way the game does and lets a simple greedy player take
// uncovered tiles into a tray of seven, without boosters.
class PlayTrial {
public:
    // Share of `rounds` deals that the greedy player clears.
    static double winRate(const Layout& layout, int faces, int rounds, std::uint64_t seed);
};

} // namespace levelgen

#pragma once

namespace zone {

// Summary of the star-reward ladder.
struct Star {
    // The player's star total.
    int total = 0;
    // The stage now collecting: the number of stages filled.
    int current = 0;
    // Stages Complete and not yet claimed.
    int claimable = 0;
    // Stages in the ladder.
    int count = 0;
};

} // namespace zone

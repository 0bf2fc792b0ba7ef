#pragma once

#include <vector>

#include "storage/Item.h"
#include "storage/Timer.h"

namespace zone {

// The lucky wheel: six prizes, six spins a day.
struct Lucky {
    int state = -1;
    // Spins left in the period.
    int index = -1;
    Timer timer;
    std::vector<Item> items;
    // The slot of each spin.
    std::vector<int> randoms;
    // One multiplier per prize.
    std::vector<int> muls;
};

} // namespace zone

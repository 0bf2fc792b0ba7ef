#pragma once

#include <vector>

#include "storage/Item.h"

namespace zone {

// One play day as sent to the statistics.
struct DayStats {
    int pass_level = 0;
    int unlock_level = 0;
    int day = 0;
    // Gold, Undo, Refresh and Hint.
    std::vector<Item> items;
};

} // namespace zone

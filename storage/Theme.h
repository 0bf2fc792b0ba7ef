#pragma once

#include <string>

#include "storage/ThemeType.h"

namespace zone {

// A tile theme: Locked, Opened (earned, not yet seen), Unlocked (owned) or
// New (in use). Only the state is stored.
struct Theme {
    int state = 12;
    ThemeType type = ThemeType::Tile;
    int index = 0;
    std::string unlock_type;
    // Its price in Gold.
    int amount = 0;
};

} // namespace zone

#pragma once

#include "storage/Timer.h"

namespace zone {

// A flower of the world map (a feature not built).
struct Flower {
    int state = -1;
    int lvl = 0;
    int star = 0;
    Timer timer;
};

} // namespace zone

#pragma once

#include "storage/Timer.h"

namespace zone {

// Lives refilling over time (a feature not built).
struct Heart {
    int state = -1;
    int amount = 0;
    Timer timer;
};

} // namespace zone

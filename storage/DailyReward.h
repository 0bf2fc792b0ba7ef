#pragma once

#include "storage/Timer.h"

namespace zone {

// A daily reward's progress (a feature not built).
struct DailyReward {
    int state = -1;
    int day = 0;
    Timer timer;
};

} // namespace zone

#pragma once

#include "storage/Timer.h"

namespace zone {

// A win streak's progress (a feature not built).
struct WinStreak {
    int state = -1;
    int index = 0;
    Timer timer;
};

} // namespace zone

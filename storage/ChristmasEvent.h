#pragma once

#include <vector>

#include "storage/TaskInfo.h"
#include "storage/Timer.h"

namespace zone {

// The seasonal event; nothing starts it.
struct ChristmasEvent {
    int state = -1;
    Timer timer;
    Timer reward_timer;
    // The day rewards.
    std::vector<TaskInfo> infos;
};

} // namespace zone

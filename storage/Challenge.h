#pragma once

#include <vector>

#include "storage/TaskInfo.h"
#include "storage/Timer.h"

namespace zone {

// The challenge: a run of drawn stages, up to five won a day.
struct Challenge {
    int state = -1;
    // The current stage, and the stages won.
    int index = 0;
    int next = 0;
    Timer timer;
    std::vector<TaskInfo> infos;
};

} // namespace zone

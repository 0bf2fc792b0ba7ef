#pragma once

#include <vector>

#include "storage/TaskInfo.h"
#include "storage/Timer.h"

namespace zone {

// The daily task: one set of three stages, renewed at local midnight.
struct DailyTask {
    int state = -1;
    // The task set, 0 to 6.
    int id = 0;
    // The current stage.
    int index = 0;
    // Sum of the stage targets, and the progress over all stages.
    int target = 0;
    int amount = 0;
    std::vector<TaskInfo> infos;
    Timer timer;
};

} // namespace zone

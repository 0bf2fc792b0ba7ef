#pragma once

namespace zone {

// One stage of the daily task or of the challenge.
struct TaskInfo {
    int id = 0;
    int target = 0;
    int amount = 0;
    int state = 0;
    // Percent the task panel has already shown, and the stage's progress.
    int shown = 0;
    int percent = 0;
};

} // namespace zone

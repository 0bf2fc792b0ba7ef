#pragma once

#include <string>

namespace zone {

// A step-by-step guide and the player's progress through it: `key` names
// its steps in "data/guide.json"; `state` is a CState (Locked, Unlocked
// ready to run, Active, Finished); it runs at the unlocked level `level`
// (-1 any), `step` counts the steps taken of `steps`.
struct Guide {
    int id = 0;
    std::string key;
    int state = -1;
    int level = 0;
    int step = 0;
    int steps = 0;
};

} // namespace zone

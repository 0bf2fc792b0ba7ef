#pragma once

#include <string>

namespace zone {

// The player's saved progress and switches. Empty: every number 0, every
// switch off, the version text empty.
struct Player {
    int day = 0;
    std::string version;
    int version_id = 0;
    bool music = false;
    bool sound = false;
    bool rate = false;
    // The highest unlocked level.
    int level = 0;
    // Levels passed since the last day rollover.
    int pass_level = 0;
    int free_pass = 0;
    bool stats = false;
    bool reward_rate = false;
    // Level band 1 to 6; 0 until set.
    int attr = 0;
    int star = 0;
    int free_gold = 0;
};

} // namespace zone

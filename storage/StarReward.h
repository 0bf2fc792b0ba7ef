#pragma once

#include <string>

namespace zone {

// One stage of the star-reward ladder: Locked, Active (collecting), Complete
// (claimable) or Opened (claimed). The state and the amount are stored.
struct StarReward {
    int state = 12;
    int index = 0;
    // Stars needed.
    int target = 30;
    // Stars collected in this stage.
    int amount = 0;
    // From the configuration: the star number shown, the Gold amount (or the
    // theme of a "bg" stage) and the kind of reward.
    int star = 0;
    int reward = 0;
    std::string type;
};

} // namespace zone

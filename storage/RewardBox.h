#pragma once

namespace zone {

// A reward box's progress (a feature not built).
struct RewardBox {
    int state = -1;
    int index = 0;
};

} // namespace zone

#pragma once

#include "storage/Timer.h"

namespace zone {

// An online-time reward (a feature not built).
struct Online {
    int state = -1;
    int index = 0;
    Timer timer;
};

} // namespace zone

#pragma once

namespace zone {

// A step-by-step guide's progress; nothing fills it.
struct Guide {
    int state = -1;
    int step = 0;
};

} // namespace zone

#pragma once

namespace zone {

// A saved countdown in wall-clock seconds; the time left is end - current.
// Empty: state -1 (not running) and every time 0.
struct Timer {
    int state = -1;
    double start = 0.0;
    double current = 0.0;
    double end = 0.0;
};

} // namespace zone

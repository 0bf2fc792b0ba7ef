#include "platform/base/WallClock.h"

#include <chrono>
#include <cmath>

namespace engine {

namespace {

// Whole seconds and the part of a second the steps have added, kept apart so
// thousands of 1/60 s steps add up exactly enough.
struct Started {
    bool on = false;
    long long whole = 0;
    double fraction = 0;
};

Started& state() {
    static Started s;
    return s;
}

} // namespace

long long WallClock::now() {
    const Started& s = state();
    if (s.on) return s.whole;
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void WallClock::start(long long seconds) { state() = Started{true, seconds, 0}; }

void WallClock::advance(double seconds) {
    Started& s = state();
    if (!s.on || !std::isfinite(seconds) || seconds < 0) return;
    // A step beyond a year is no frame's: it would only wrap the count.
    if (seconds > 366.0 * 86400) seconds = 366.0 * 86400;
    s.fraction += seconds;
    const double carry = std::floor(s.fraction);
    s.whole += static_cast<long long>(carry);
    s.fraction -= carry;
}

void WallClock::useSystem() { state() = Started{}; }

bool WallClock::isStarted() { return state().on; }

} // namespace engine

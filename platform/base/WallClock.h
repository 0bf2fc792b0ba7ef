#pragma once

namespace engine {

// The wall clock the game reads, in seconds since the epoch: the system's,
// or one a host starts at a chosen moment and moves on as it steps frames
// (a desktop run that replays days and timers). Main thread only.
class WallClock {
public:
    // Whole seconds of the clock in use.
    static long long now();

    // From now on the clock starts at `seconds` and moves only by advance().
    static void start(long long seconds);
    // Moves a started clock on; the system clock, a negative or a non-finite
    // step are left alone.
    static void advance(double seconds);
    // Back to the system clock.
    static void useSystem();
    static bool isStarted();
};

} // namespace engine

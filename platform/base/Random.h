#pragma once

#include <cstdint>

namespace engine {

// Stand-in for the C library's rand(): values 0 to 2^31 - 1, so that
// rand() / 2^31 is a fraction below 1. Seeded from the random device on first
// use, so each start draws differently; srand() makes it repeatable.
class Random {
public:
    static constexpr int RAND_MAX_VALUE = 2147483647;

    static int rand();
    static void srand(std::uint32_t seed);
    // What the first rand() does unless srand() came first.
    static void seedFromDevice();
};

} // namespace engine

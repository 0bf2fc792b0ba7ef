#include "platform/base/Random.h"

#include <random>

#include "platform/base/RandomDevice.h"

namespace engine {

namespace {

struct Generator {
    std::mt19937 engine;
    bool seeded = false;
};

Generator& generator() {
    static Generator g;
    return g;
}

} // namespace

int Random::rand() {
    Generator& g = generator();
    if (!g.seeded) seedFromDevice();
    // The top 31 of the 32 bits.
    return static_cast<int>(g.engine() >> 1);
}

void Random::srand(std::uint32_t seed) {
    Generator& g = generator();
    g.engine.seed(seed);
    g.seeded = true;
}

void Random::seedFromDevice() { srand(RandomDevice()()); }

} // namespace engine

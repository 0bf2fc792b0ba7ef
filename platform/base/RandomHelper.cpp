#include "platform/base/RandomHelper.h"

#include "platform/base/RandomDevice.h"

namespace engine {

namespace {

struct SharedEngine {
    std::mt19937 engine;
    bool seeded = false;
};

SharedEngine& shared() {
    static SharedEngine s;
    return s;
}

} // namespace

std::mt19937& RandomHelper::getEngine() {
    SharedEngine& s = shared();
    if (!s.seeded) seedFromDevice();
    return s.engine;
}

void RandomHelper::seed(std::uint32_t value) {
    SharedEngine& s = shared();
    s.engine.seed(value);
    s.seeded = true;
}

void RandomHelper::seedFromDevice() { seed(RandomDevice()()); }

} // namespace engine

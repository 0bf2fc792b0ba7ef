#pragma once

#include <cstdint>
#include <limits>
#include <string>

namespace engine {

// One 32-bit value per call from the system's entropy file. When the file
// cannot be read the value is mixed from the clock, an address and a call
// counter instead, so it still differs from call to call; it never throws.
// Meets the uniform random bit generator requirements, so it can seed a
// fresh engine: std::mt19937 g(RandomDevice()()).
class RandomDevice {
public:
    using result_type = std::uint32_t;

    explicit RandomDevice(std::string path = "/dev/urandom") : _path(std::move(path)) {}

    result_type operator()();

    // Whether the last value came from the file rather than the fallback.
    bool lastFromDevice() const { return _lastFromDevice; }

    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return std::numeric_limits<result_type>::max(); }

private:
    std::string _path;
    bool _lastFromDevice = false;
};

} // namespace engine

#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <random>
#include <utility>

namespace engine {

// The integer types the standard's uniform distribution accepts.
template <typename T>
concept RandomIntType = std::same_as<T, short> || std::same_as<T, int> || std::same_as<T, long> ||
                        std::same_as<T, long long> || std::same_as<T, unsigned short> ||
                        std::same_as<T, unsigned int> || std::same_as<T, unsigned long> ||
                        std::same_as<T, unsigned long long>;

// The engine's shared random engine, seeded from the random device on first
// use, or by seed() for a repeatable run.
class RandomHelper {
public:
    static std::mt19937& getEngine();
    static void seed(std::uint32_t value);
    // What the first use does unless seed() came first.
    static void seedFromDevice();

    // Uniform over [min, max], both ends included; swapped bounds are put in
    // order.
    template <RandomIntType T>
    static T random_int(T min, T max) {
        if (max < min) std::swap(min, max);
        return std::uniform_int_distribution<T>(min, max)(getEngine());
    }

    // Uniform over [min, max); swapped bounds are put in order. Equal bounds,
    // a bound that is not finite, or bounds too far apart for their
    // difference to be finite give min.
    template <std::floating_point T>
    static T random_real(T min, T max) {
        if (!std::isfinite(min) || !std::isfinite(max)) return min;
        if (max < min) std::swap(min, max);
        if (min == max || !std::isfinite(max - min)) return min;
        const T r = std::uniform_real_distribution<T>(min, max)(getEngine());
        // The distribution can round up to max itself.
        return r < max ? r : std::nextafter(max, min);
    }
};

} // namespace engine

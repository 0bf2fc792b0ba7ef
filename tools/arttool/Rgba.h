#pragma once

#include <algorithm>
#include <cstdint>

namespace art {

// A straight-alpha colour, as the tool's callers think of colours.
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;

    constexpr Rgba() = default;
    constexpr Rgba(int red, int green, int blue, int alpha = 255)
        : r(clamp8(red)), g(clamp8(green)), b(clamp8(blue)), a(clamp8(alpha)) {}

    // Mixes towards white (t > 0) or black (t < 0); t in [-1, 1].
    constexpr Rgba shade(float t) const {
        const float target = t > 0 ? 255.0f : 0.0f;
        const float k = t > 0 ? t : -t;
        return Rgba(mix(r, target, k), mix(g, target, k), mix(b, target, k), a);
    }
    constexpr Rgba withAlpha(int alpha) const { return Rgba(r, g, b, alpha); }
    static constexpr Rgba lerp(Rgba x, Rgba y, float t) {
        return Rgba(mix(x.r, y.r, t), mix(x.g, y.g, t), mix(x.b, y.b, t), mix(x.a, y.a, t));
    }

private:
    static constexpr std::uint8_t clamp8(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }
    static constexpr int mix(float from, float to, float t) {
        return static_cast<int>(from + (to - from) * t + 0.5f);
    }
};

// From a 0xRRGGBB literal.
constexpr Rgba hex(std::uint32_t rgb, int alpha = 255) {
    return Rgba(static_cast<int>((rgb >> 16) & 0xff), static_cast<int>((rgb >> 8) & 0xff),
                static_cast<int>(rgb & 0xff), alpha);
}

} // namespace art

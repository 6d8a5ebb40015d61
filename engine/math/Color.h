#pragma once

#include "engine/math/Mathf.h"

#include <cmath>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A linear RGBA colour with channels in 0..1 (maths on it may leave that range).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color Yellow() { return {1.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }

    /// Parses "#RRGGBB" or "#RRGGBBAA" (the # is optional, digits in either case);
    /// anything else gives nullopt.
    static std::optional<Color> FromHex(std::string_view text);
    static constexpr Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                     std::uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    /// "#RRGGBBAA" in upper case; channels are clamped to 0..1 and rounded to the nearest byte.
    std::string ToHex() const;

    /// Blends every channel; t is clamped to 0..1.
    static constexpr Color Lerp(Color from, Color to, float t) {
        t = math::Clamp01(t);
        return {math::LerpUnclamped(from.r, to.r, t), math::LerpUnclamped(from.g, to.g, t),
                math::LerpUnclamped(from.b, to.b, t), math::LerpUnclamped(from.a, to.a, t)};
    }
    static bool ApproxEqual(Color x, Color y, float eps = math::Epsilon) {
        return std::fabs(x.r - y.r) <= eps && std::fabs(x.g - y.g) <= eps &&
               std::fabs(x.b - y.b) <= eps && std::fabs(x.a - y.a) <= eps;
    }
};

/// Tints: channel by channel.
constexpr Color operator*(Color x, Color y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
constexpr Color operator*(Color c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}
constexpr Color operator*(float s, Color c) {
    return c * s;
}
constexpr Color operator+(Color x, Color y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr bool operator==(Color x, Color y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(Color x, Color y) {
    return !(x == y);
}

std::ostream& operator<<(std::ostream& out, Color c);

} // namespace engine

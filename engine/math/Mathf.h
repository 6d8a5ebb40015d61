#pragma once

#include <cmath>
#include <limits>

namespace engine::math {

constexpr float Pi = 3.14159265358979323846f;
constexpr float Deg2Rad = Pi / 180.0f;
constexpr float Rad2Deg = 180.0f / Pi;
/// The tolerance the math types use for "close enough to zero" and approximate comparisons.
constexpr float Epsilon = 1e-5f;
constexpr float Infinity = std::numeric_limits<float>::infinity();

template <typename T>
constexpr T Clamp(T value, T lo, T hi) {
    return value < lo ? lo : (hi < value ? hi : value);
}

constexpr float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

/// Blends a to b; t is clamped to 0..1, so the result never leaves the a..b span.
constexpr float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

/// Where value lies between a and b as 0..1 (clamped); 0 when a == b.
constexpr float InverseLerp(float a, float b, float value) {
    return a == b ? 0.0f : Clamp01((value - a) / (b - a));
}

/// True when a and b differ by less than Epsilon, or by less than Epsilon relative to the larger.
inline bool Approximately(float a, float b) {
    const float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) <= Epsilon * std::fmax(1.0f, scale);
}

/// 1 for zero and positive values, -1 for negative ones.
constexpr float Sign(float f) {
    return f >= 0.0f ? 1.0f : -1.0f;
}

/// Steps current toward target by at most maxDelta, landing exactly on target.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + Sign(target - current) * maxDelta;
}

/// Wraps t into [0, length); 0 for a length that is not positive.
inline float Repeat(float t, float length) {
    if (!(length > 0.0f))
        return 0.0f;
    const float wrapped = t - std::floor(t / length) * length;
    // Rounding can land a hair outside the range for tiny negative t.
    return wrapped >= length ? 0.0f : Clamp(wrapped, 0.0f, length);
}

/// Bounces t back and forth between 0 and length.
inline float PingPong(float t, float length) {
    const float wrapped = Repeat(t, length * 2.0f);
    return length - std::fabs(wrapped - length);
}

/// The shortest turn from angle a to angle b, in degrees, in (-180, 180].
inline float DeltaAngle(float a, float b) {
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f)
        delta -= 360.0f;
    return delta;
}

/// Blends two angles (degrees) along the shortest turn; t is clamped to 0..1.
inline float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

/// Critically damped follow of target, never passing it. velocity is carried between calls
/// (start it at 0); smoothTime is roughly the seconds to get there; deltaTime is this frame's
/// seconds; maxSpeed caps the speed in units per second.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);

} // namespace engine::math

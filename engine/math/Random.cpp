#include "engine/math/Random.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr std::uint64_t Multiplier = 6364136223846793005ULL;

} // namespace

void Random::Seed(std::uint64_t seed, std::uint64_t stream) {
    state_ = 0;
    increment_ = (stream << 1u) | 1u; // the increment must be odd for the full period
    NextUInt();
    state_ += seed;
    NextUInt();
}

std::uint32_t Random::NextUInt() {
    const std::uint64_t old = state_;
    state_ = old * Multiplier + increment_;
    const auto shuffled = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (shuffled >> rotation) | (shuffled << ((32u - rotation) & 31u));
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive)
        return minInclusive;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) -
                                                 static_cast<std::int64_t>(minInclusive));
    // Values below 2^32 mod span would make the low results more likely; skip them.
    const std::uint32_t threshold = (0u - span) % span;
    std::uint32_t draw = NextUInt();
    while (draw < threshold)
        draw = NextUInt();
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + draw % span);
}

float Random::Value() {
    return static_cast<float>(NextUInt() / 4294967295.0);
}

float Random::Range(float min, float max) {
    const float value = static_cast<float>(min + (static_cast<double>(max) - min) * Value());
    // Rounding may step one ulp past an end; the ends are promised to hold.
    return math::Clamp(value, std::fmin(min, max), std::fmax(min, max));
}

Vector3 Random::InsideUnitSphere() {
    // Rejection from the cube keeps the spread uniform; about half the draws land inside.
    while (true) {
        const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f)
            return p;
    }
}

Vector2 Random::InsideUnitCircle() {
    while (true) {
        const Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f)
            return p;
    }
}

Vector3 Random::OnUnitSphere() {
    // Height uniform in -1..1 and a uniform turn about it are uniform over the sphere.
    const float height = Range(-1.0f, 1.0f);
    const float turn = Range(0.0f, 2.0f * math::Pi);
    const float ring = std::sqrt(std::max(0.0f, 1.0f - height * height));
    return {ring * std::cos(turn), ring * std::sin(turn), height};
}

Quaternion Random::RandomRotation() {
    // Three uniform numbers map to a uniformly spread unit quaternion.
    const float u1 = Value();
    const float a = Range(0.0f, 2.0f * math::Pi);
    const float b = Range(0.0f, 2.0f * math::Pi);
    const float low = std::sqrt(1.0f - u1);
    const float high = std::sqrt(u1);
    return Quaternion{low * std::sin(a), low * std::cos(a), high * std::sin(b), high * std::cos(b)}
        .Normalized();
}

Random& Random::Shared() {
    static Random shared;
    return shared;
}

} // namespace engine

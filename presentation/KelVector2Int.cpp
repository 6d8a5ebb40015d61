/*
 * Converts between float vectors and whole-number ones and adds them in place, without undefined
 * casts or integer overflow. The float constructor goes through SetFromVector2, so both truncate
 * alike, and Add clamps rather than wraps.
 */
#include "presentation/KelVector2Int.h"

#include <cmath>
#include <limits>

namespace Kel::Utility {

namespace {

// A plain cast of a float outside the int range is undefined, so the ends are held here.
std::int32_t Truncate(float value) {
    if (std::isnan(value))
        return 0;
    // Held as double, which has both ends exactly. A float would round 2147483647 up to
    // 2147483648, and a value that large could then reach the cast.
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    const double truncated = std::trunc(static_cast<double>(value));
    if (truncated <= lowest)
        return std::numeric_limits<std::int32_t>::min();
    if (truncated >= highest)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(truncated);
}

std::int32_t SaturatingSum(std::int32_t a, std::int32_t b) {
    // Widened before adding: 2147483647 + 1 is 2147483648 in 64 bits and comes back as 2147483647,
    // while a 32-bit signed sum would overflow.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    if (sum > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(sum);
}

} // namespace

KelVector2Int::KelVector2Int(engine::Vector2 vector2) {
    SetFromVector2(vector2);
}

engine::Vector2 KelVector2Int::GetVector2() const {
    return {static_cast<float>(X), static_cast<float>(Y)};
}

void KelVector2Int::SetFromVector2(engine::Vector2 vector2) {
    X = Truncate(vector2.x);
    Y = Truncate(vector2.y);
}

void KelVector2Int::Add(KelVector2Int addedVector) {
    X = SaturatingSum(X, addedVector.X);
    Y = SaturatingSum(Y, addedVector.Y);
}

} // namespace Kel::Utility

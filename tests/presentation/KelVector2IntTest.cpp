/*
 * Covers KelVector2Int's conversions from and to float vectors and its addition in place, above
 * all at the ends of the 32-bit range, where plain C++ conversion or addition would be undefined.
 */
#include "presentation/KelVector2Int.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace Kel::Utility {
namespace {

constexpr std::int32_t Lowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Highest = std::numeric_limits<std::int32_t>::max();

// 3e9 is beyond the highest value of 2147483647 and is held there, as infinity is. NaN fits
// neither end and becomes 0, without affecting the other component.
TEST(KelVector2IntTest, FromAFloatVectorEachComponentIsTruncatedTowardZero) {
    const struct {
        engine::Vector2 from;
        std::int32_t x, y;
    } cases[] = {
        {{1.9f, -1.9f}, 1, -1}, {{-0.5f, 0.5f}, 0, 0},
        {{-2.0f, 3.0f}, -2, 3}, {{-7.999f, 7.999f}, -7, 7},
        {{-0.0f, 0.0f}, 0, 0},  {{3e9f, -3e9f}, Highest, Lowest},
        {{NAN, -1.5f}, 0, -1},  {{INFINITY, -INFINITY}, Highest, Lowest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.from.x << ", " << c.from.y << ")");
        const KelVector2Int built(c.from);
        EXPECT_EQ(built, KelVector2Int(c.x, c.y));

        // Starts away from zero, so a component left unwritten would show up as 5.
        KelVector2Int set(5, 5);
        set.SetFromVector2(c.from);
        EXPECT_EQ(set, KelVector2Int(c.x, c.y)) << "SetFromVector2 truncates the same way";
    }
}

TEST(KelVector2IntTest, GetVector2GivesTheComponentsAsFloats) {
    const engine::Vector2 vector = KelVector2Int(-3, 12).GetVector2();
    EXPECT_FLOAT_EQ(vector.x, -3.0f);
    EXPECT_FLOAT_EQ(vector.y, 12.0f);
}

// Each component is held separately: Highest - 1 plus 5 stops at Highest, and Lowest + 1 minus 5
// at Lowest, where wrapping would flip the sign.
TEST(KelVector2IntTest, AddAddsComponentWiseInPlace) {
    const struct {
        KelVector2Int start, added, sum;
    } cases[] = {
        {{3, -4}, {-5, 2}, {-2, -2}},
        {{0, 0}, {7, 9}, {7, 9}},
        {{Highest - 1, Lowest + 1}, {5, -5}, {Highest, Lowest}}, // held at the ends
    };
    for (const auto& c : cases) {
        KelVector2Int vector = c.start;
        vector.Add(c.added);
        EXPECT_EQ(vector, c.sum) << "(" << c.start.X << ", " << c.start.Y << ") + (" << c.added.X
                                 << ", " << c.added.Y << ")";
    }
}

} // namespace
} // namespace Kel::Utility

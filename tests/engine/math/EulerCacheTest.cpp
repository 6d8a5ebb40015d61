#include "engine/math/EulerCache.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

namespace engine {
namespace {

bool SameBits(Quaternion a, Quaternion b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z) &&
           std::bit_cast<std::uint32_t>(a.w) == std::bit_cast<std::uint32_t>(b.w);
}

// One cache through a run of calls: the roll alone changing (the kept factor is used), then
// the pitch or the yaw changing under it, a signed zero, back to an earlier pair, and turns
// whose parts come out zero. Every call must give exactly what Quaternion::Euler gives.
TEST(EulerCacheTest, EveryCallGivesWhatEulerGivesBitForBit) {
    const Vector3 calls[] = {
        {0, 90, 330},
        {0, 90, 345.5f},
        {0, 90, 12.25f},
        {0, 90, 30},
        {0, 91, 30},
        {0.5f, 91, 30},
        {0.5f, 91, -30},
        {-0.0f, 0, 45},
        {0, 0, 45},
        {-0.0f, 0, 45},
        {0, 90, 330},
        {270, 15, 5},
        {270, 15, 6},
        {30, 40, 50},
        {-75, 200, 10},
        {5, -120, 300},
        {5, -120, 300},
        {1e-7f, 90, 1},
        {0, 90, 1},
        {720, -360, 1080},
        // Parts that come out zero, and a roll that is not a number.
        {0, 0, 0},
        {0, 90, 0},
        {0, 90, -0.0f},
        {0, 0, 180},
        {90, 0, 0},
        {0, 0, std::numeric_limits<float>::quiet_NaN()},
    };
    EulerCache cache;
    for (const Vector3& angles : calls) {
        const Quaternion expected = Quaternion::Euler(angles);
        const Quaternion cached = cache.Euler(angles);
        EXPECT_TRUE(SameBits(cached, expected)) << angles << ": " << cached << " vs " << expected;
    }
}

} // namespace
} // namespace engine

/*
 * Pins down the fallback answers of the config lookups: numbers, bools and arrays come back as
 * passed in, and the scalar lookups give zero or false when no default is passed.
 */
#include "data/RemoteConfigManager.h"

#include <gtest/gtest.h>

namespace Kel::Utility {
namespace {

// No remote source is connected: every lookup must hand back the caller's default.
TEST(RemoteConfigManagerTest, EveryLookupAnswersWithTheDefault) {
    const RemoteConfigManager config;

    EXPECT_EQ(config.GetIntConfig("archerCount", 12), 12);
    EXPECT_FLOAT_EQ(config.GetFloatConfig("shotTime", 0.75f), 0.75f);
    EXPECT_TRUE(config.GetBoolConfig("shuffle", true));
    // The unsorted 3, 1, 2 shows that the order is kept too.
    EXPECT_EQ(config.GetIntArrayConfig("waves", {3, 1, 2}), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(config.GetFloatArrayConfig("speeds", {0.5f}), (std::vector<float>{0.5f}));
}

TEST(RemoteConfigManagerTest, LeftOutDefaultsAreZeroAndFalse) {
    const RemoteConfigManager config;

    EXPECT_EQ(config.GetIntConfig("anything"), 0);
    EXPECT_EQ(config.GetFloatConfig("anything"), 0.0f);
    EXPECT_FALSE(config.GetBoolConfig("anything"));
}

} // namespace
} // namespace Kel::Utility

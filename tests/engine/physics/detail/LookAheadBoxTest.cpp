#include "engine/physics/detail/LookAheadBox.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine::detail {
namespace {

constexpr float Slack = LookAheadBox::Slack;

// A unit cube moving an eighth of a metre a step along x (eighths add up exactly).
TEST(LookAheadBoxTest, AMovingBoxHoldsItsLookAheadRoom) {
    LookAheadBox box;
    box.Reset({0, 0, 0}, {1, 1, 1});
    std::vector<int> renewedAt;
    for (int step = 1; step <= 12; ++step) {
        const float x = 0.125f * static_cast<float>(step);
        if (box.Fit({x, 0, 0}, {1 + x, 1, 1}))
            renewedAt.push_back(step);
        EXPECT_LE(box.Min().x, x);
        EXPECT_GE(box.Max().x, 1 + x) << "the box always holds what it stands for";
    }
    // Renewed on the first move, it then reaches four moves ahead.
    EXPECT_EQ(renewedAt, (std::vector<int>{1, 6, 11}));
    // Only the way it goes: behind and across it, no more than the slack.
    box.Reset({0, 0, 0}, {1, 1, 1});
    ASSERT_TRUE(box.Fit({0.125f, 0, 0}, {1.125f, 1, 1}));
    EXPECT_FLOAT_EQ(box.Min().x, 0.125f - Slack);
    EXPECT_FLOAT_EQ(box.Max().x, 1.125f + Slack + 4 * 0.125f);
    EXPECT_FLOAT_EQ(box.Min().y, -Slack);
    EXPECT_FLOAT_EQ(box.Max().z, 1 + Slack);
}

// A trigger's box reaches twice as far each time the last one held for its whole reach, up
// to a limit, and starts again from four moves after a turn cut the last one short.
TEST(LookAheadBoxTest, AReachingBoxGrowsAlongASteadyPathAndStartsAgainAfterATurn) {
    LookAheadBox box;
    box.Reset({0, 0, 0}, {1, 1, 1});
    std::vector<int> renewedAt;
    Vector3 at = Vector3::Zero();
    for (int step = 1; step <= 60; ++step) {
        (step <= 40 ? at.x : at.z) += 0.125f; // along x, then turning to z
        const Vector3 max = at + Vector3::One();
        if (box.Fit(at, max, true))
            renewedAt.push_back(step);
        ASSERT_TRUE(box.Min().x <= at.x && box.Min().z <= at.z && max.x <= box.Max().x &&
                    max.z <= box.Max().z)
            << "the box always holds what it stands for, at step " << step;
        ASSERT_LE(box.Max().x - box.Min().x,
                  1 + 2 * Slack + LookAheadBox::MaxStepsAhead * 0.125f + 1e-4f)
            << "it reaches no further than the limit, at step " << step;
        if (step == 41) {
            EXPECT_FLOAT_EQ(box.Max().z, 1.125f + Slack + 4 * 0.125f)
                << "four moves after the turn";
        }
    }
    // Reaching 4, 8, 16 and 16 moves ahead; after the turn 4, 8 and 16 again.
    EXPECT_EQ(renewedAt, (std::vector<int>{1, 6, 15, 32, 41, 46, 55}));
}

TEST(LookAheadBoxTest, ATeleportGetsNoLookAheadAndAGrowingBoxReachesOutwards) {
    LookAheadBox box;
    box.Reset({0, 0, 0}, {1, 1, 1});
    ASSERT_TRUE(box.Fit({5, 0, 0}, {6, 1, 1}));
    EXPECT_FLOAT_EQ(box.Min().x, 5 - Slack);
    EXPECT_FLOAT_EQ(box.Max().x, 6 + Slack) << "a jump is no path to look along";

    // Standing still and growing by a tenth on every side.
    box.Reset({0, 0, 0}, {1, 1, 1});
    ASSERT_TRUE(box.Fit({-0.1f, -0.1f, -0.1f}, {1.1f, 1.1f, 1.1f}));
    EXPECT_FLOAT_EQ(box.Min().y, -0.1f - Slack - 0.4f);
    EXPECT_FLOAT_EQ(box.Max().y, 1.1f + Slack + 0.4f);
    // Shrinking back inside needs no new box.
    EXPECT_FALSE(box.Fit({0, 0, 0}, {1, 1, 1}));
}

// A body's own velocity says where it came from; that guess must not stand in for the bounds
// last fitted, which the next move by code is measured from.
TEST(LookAheadBoxTest, AFitFromAGuessedStartKeepsTheLastFittedBounds) {
    LookAheadBox box;
    box.Reset({0, 0, 0}, {1, 1, 1});
    ASSERT_TRUE(box.FitFrom({-2, 0, 0}, {-1, 1, 1}, {0, 0, 2}, {1, 1, 3}));
    EXPECT_FLOAT_EQ(box.Max().x, 1 + Slack + 4 * 2.0f);
    // Measured from the reset bounds: a move of -1.5 in x, none in z.
    ASSERT_TRUE(box.Fit({-1.5f, 0, 0}, {-0.5f, 1, 1}));
    EXPECT_FLOAT_EQ(box.Min().x, -1.5f - Slack - 4 * 1.5f);
    EXPECT_FLOAT_EQ(box.Min().z, -Slack);
}

} // namespace
} // namespace engine::detail

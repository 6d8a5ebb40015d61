/*
 * Drives aiming from press to release on a built archery level and checks the state it leaves
 * behind. A press starts a wait of 0.25 s during which the ring shows; when it ends `buttonHold`
 * turns true, the marker sweeps between z 0 and z 6 with the preview arc following it, and Release
 * fires the volley. PressAndAim takes a test straight into the aim phase, and Run or Step then
 * advances time. The sweep direction outlives a hold, while the marker's place, its speed ramp and
 * the arc height start afresh.
 */
#include "ArcheryLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace Kel::Bowline {
namespace {

using Testing::ArcheryLevel;

constexpr float Frame = 1.0f / 60.0f;

class AimingTest : public ::testing::Test {
protected:
    ArcheryLevel level;
};

TEST_F(AimingTest, APressReleasedBeforeTheRingFillsNeverAims) {
    level.AddArcher(ArcherBlockArea::Mid, 0.0f);
    // Taken before the press: an arrow drawn from the pool during the aborted hold would leave the
    // later count lower.
    const std::size_t idleArrows = level.pools->IdleCount(Managers::Pool::PoolID::Arrow);

    level.Press();
    level.Run(0.1f, 0.05f);
    EXPECT_TRUE(level.ring->Owner().ActiveSelf()) << "the ring shows while the press is held";
    level.Release();
    level.Run(0.5f, 0.05f);

    EXPECT_FALSE(level.ring->Owner().ActiveSelf()) << "the ring hides after the release";
    EXPECT_FALSE(level.shots->buttonHold);
    EXPECT_TRUE(level.PlayedSounds().empty());
    EXPECT_EQ(level.pools->IdleCount(Managers::Pool::PoolID::Arrow), idleArrows);
    EXPECT_TRUE(level.FlyingArrows().empty());
}

TEST_F(AimingTest, ASecondPressRestartsTheWait) {
    level.Press();
    level.Run(0.2f, 0.05f);
    level.Press();
    level.Run(0.2f, 0.05f);
    // Had the wait kept running from the first press, it would have ended at 0.25 s, well before
    // this check.
    EXPECT_FALSE(level.shots->buttonHold) << "0.4 s after the first press, 0.2 s after the second";
    level.Run(0.05f, 0.05f);
    EXPECT_TRUE(level.shots->buttonHold);
}

TEST_F(AimingTest, TheAimPhaseBeginsAfterAQuarterSecond) {
    Bowline::ArcherBlock* archer = level.AddArcher(ArcherBlockArea::Mid, 0.0f);
    // Placed away from the start of the sweep so that the reset shows: x 1.5 must survive, while y
    // 0.7 and z 4 must both become 0.
    level.marker->SetPosition({1.5f, 0.7f, 4.0f});

    level.Press();
    level.Run(0.2f, 0.05f);
    EXPECT_FALSE(level.shots->buttonHold);
    level.Run(0.05f, 0.05f);

    EXPECT_TRUE(level.shots->buttonHold);
    EXPECT_EQ(level.PlayedSounds(), std::vector<std::string>{"Stretch"});
    EXPECT_EQ(archer->ArcherAnimator->CurrentClip(), "ArcherStrecth");
    // The marker starts at the near end of its sweep, on the ground, in its own lane.
    const engine::Vector3 at = level.marker->Position();
    EXPECT_FLOAT_EQ(at.x, 1.5f);
    EXPECT_FLOAT_EQ(at.y, 0.0f);
    EXPECT_FLOAT_EQ(at.z, 0.0f);
    level.Run(0.2f);
    EXPECT_FLOAT_EQ(level.aimSprite->Colour().a, 1.0f) << "the aiming sprite faded in";

    // Drops "Stretch" from the record, so the next list holds just the sounds of the release.
    level.audioDevice->ClearCalls();
    level.Release();
    EXPECT_EQ(level.PlayedSounds(), (std::vector<std::string>{"Release", "Fly"}));
    EXPECT_EQ(archer->ArcherAnimator->CurrentClip(), "ArcherThrow");
    EXPECT_FALSE(level.shots->buttonHold);
    level.Run(0.2f);
    EXPECT_FLOAT_EQ(level.aimSprite->Colour().a, 0.0f) << "the aiming sprite faded out";
}

// Holding for 5 s with the marker sweeping from z 0 to z 6 at 2 units per second.
TEST_F(AimingTest, TheMarkerRampsUpReachesTheFarEndAndComesBackAtFullSpeed) {
    level.shots->shotTargetSpeed = 2.0f;
    level.PressAndAim();

    std::vector<float> depths;
    for (float passed = 0.0f; passed < 5.0f; passed += Frame) {
        level.Step(Frame);
        depths.push_back(level.marker->Position().z);
    }

    // From rest: the first frame moves at a twelfth of full speed.
    EXPECT_NEAR(depths[0], 2.0f * (5.0f * Frame) * Frame, 1e-5f);
    // Finds the last sample before the depth first falls; `>=` lets the search pass over a frame
    // in which the marker stands still.
    std::size_t turn = 0;
    while (turn + 1 < depths.size() && depths[turn + 1] >= depths[turn])
        ++turn;
    ASSERT_LT(turn + 1, depths.size()) << "the marker never turned back";
    EXPECT_GE(depths[turn], 6.0f);
    // The marker turns once it is at or past 6, so it may overshoot, but by less than one
    // full-speed step of 2 / 60 = 0.033 units.
    EXPECT_LT(depths[turn], 6.0f + 2.0f * Frame);
    for (std::size_t i = 1; i < turn; ++i)
        EXPECT_LE(depths[i] - depths[i - 1], 2.0f * Frame + 1e-5f) << "never above full speed";
    // The ramp belongs to the start of a hold, not to the turn: each frame of the way back already
    // covers the full 0.033 units.
    for (std::size_t i = turn + 1; i < depths.size(); ++i)
        EXPECT_NEAR(depths[i - 1] - depths[i], 2.0f * Frame, 1e-4f) << "coming back, frame " << i;
    EXPECT_FALSE(level.shots->targetLineDirectionForward);
    // The way out takes at least 3 s at 2 units per second, which leaves at most 2 s, or about 4
    // of the 6 units, for the way back.
    EXPECT_GT(depths.back(), 0.0f) << "5 s is not enough to come all the way back";
}

TEST_F(AimingTest, ThePreviewArcDropsWhileTheMarkerComesBackAndResetsAtRelease) {
    level.PressAndAim();
    // 2.5 s at no more than 2 units per second covers at most 5 of the 6 units, so the marker
    // cannot have turned yet.
    level.Run(2.5f);
    ASSERT_TRUE(level.shots->targetLineDirectionForward) << "still sweeping forward";
    EXPECT_FLOAT_EQ(level.shots->shotMaxHeight, 3.0f);
    level.Run(1.5f);
    ASSERT_FALSE(level.shots->targetLineDirectionForward);
    EXPECT_LT(level.shots->shotMaxHeight, 2.5f);
    // This makes 5.8 s in all, of which at most 2.8 s, or 5.6 units, went to the way back. The
    // marker is therefore short of the near end and the arc height is still the lowered one.
    level.Run(1.8f);
    ASSERT_FALSE(level.shots->targetLineDirectionForward) << "still coming back";
    EXPECT_NEAR(level.shots->shotMaxHeight, 0.5f, Frame) << "never below half a unit";
    level.Release();
    EXPECT_FLOAT_EQ(level.shots->shotMaxHeight, 3.0f);
}

TEST_F(AimingTest, ANewHoldAfterTurningBackStartsAtTheNearEndAndTurnsForward) {
    level.PressAndAim();
    level.Run(4.0f);
    ASSERT_FALSE(level.shots->targetLineDirectionForward);
    level.Release();

    level.PressAndAim();
    EXPECT_FLOAT_EQ(level.marker->Position().z, 0.0f);
    EXPECT_FALSE(level.shots->targetLineDirectionForward) << "the direction survives the hold";
    // The marker is already at the near end while the kept direction still points backwards, so
    // this frame just flips the direction and movement begins with the next one.
    level.Step(Frame);
    EXPECT_TRUE(level.shots->targetLineDirectionForward);
    EXPECT_FLOAT_EQ(level.marker->Position().z, 0.0f) << "no move in the frame that turns";
    level.Step(Frame);
    EXPECT_NEAR(level.marker->Position().z, 2.0f * (5.0f * Frame) * Frame, 1e-5f)
        << "the ramp starts again from rest";
}

TEST_F(AimingTest, ThePreviewSpheresWaitOutOfSightUntilTheFirstAim) {
    ASSERT_EQ(level.shots->trajectorySpheres.size(), 30u);
    for (const auto& sphere : level.shots->trajectorySpheres)
        EXPECT_FLOAT_EQ(sphere->Position().z, -50.0f);
}

TEST_F(AimingTest, ThePreviewIsAnArcOfShrinkingSpheresEndingAtTheMarker) {
    ASSERT_EQ(level.shots->trajectorySpheres.size(), 30u);
    for (const auto& sphere : level.shots->trajectorySpheres) {
        ASSERT_TRUE(sphere);
        EXPECT_EQ(sphere->Parent(), &level.shots->GetTransform());
    }
    level.PressAndAim();
    // The preview is drawn before the marker moves within a frame, so the arc has to be compared
    // with the position from before Step.
    const engine::Vector3 markerBefore = level.marker->Position();
    level.Step(Frame);

    const auto& spheres = level.shots->trajectorySpheres;
    const std::vector<engine::Vector3>& arc = level.shots->mainTrajectoryPositions;
    ASSERT_EQ(arc.size(), 30u);
    const LaunchData launch = level.registry->ShotCalculator->CalculateLaunchData(
        level.previewStart->Position(), markerBefore, 3.0f);
    // Sphere i sits at (i + 1) / 30 of the flight time: sphere 0 at 1/30 and in full size, sphere
    // 29 at the target and at 1/30 of the size.
    for (std::size_t i = 0; i < spheres.size(); ++i) {
        SCOPED_TRACE("sphere " + std::to_string(i));
        const engine::Vector3 expected =
            launch.PositionAt(level.previewStart->Position(),
                              launch.timeToTarget * static_cast<float>(i + 1) / 30.0f, -9.81f);
        const engine::Vector3 at = spheres[i]->Position();
        EXPECT_NEAR(at.x, expected.x, 1e-4f);
        EXPECT_NEAR(at.y, expected.y, 1e-4f);
        EXPECT_NEAR(at.z, expected.z, 1e-4f);
        EXPECT_FLOAT_EQ(spheres[i]->LocalScale().x, (30.0f - static_cast<float>(i)) / 30.0f);
    }
    EXPECT_FLOAT_EQ(spheres.front()->LocalScale().x, 1.0f);
    EXPECT_NEAR(spheres.back()->Position().z, markerBefore.z, 1e-4f)
        << "the arc ends where the marker stood before this frame's move";
    EXPECT_GT(level.marker->Position().z, markerBefore.z);

    level.Release();
    for (const auto& sphere : spheres) {
        const engine::Vector3 at = sphere->Position();
        EXPECT_FLOAT_EQ(at.z, -50.0f) << "cleared spheres wait out of sight";
    }
    // The line keeps its 30 points after the release, with the first at z 0, whereas the spheres
    // are parked at z -50.
    ASSERT_EQ(level.mainTrajectory->PositionCount(), 30u);
    EXPECT_FLOAT_EQ(level.mainTrajectory->GetPosition(0).z, 0.0f);
}

TEST_F(AimingTest, TrajectoryPositionsFollowTheResolutionAndEndAtThePushedAimPoint) {
    level.shots->shotResolutiton = 12;
    level.marker->SetPosition({1.0f, 0.0f, 5.0f});
    // The push of 2 moves the target from z 5 to z 7. Speed along z is constant, so the first of
    // the 12 points lies at 7 / 12, about 0.58.
    const std::vector<engine::Vector3> arc =
        level.shots->GetTrajectoryPositions({0.0f, 1.0f, 0.0f}, 2.0f);
    ASSERT_EQ(arc.size(), 12u);
    EXPECT_NEAR(arc.back().x, 1.0f, 1e-4f);
    EXPECT_NEAR(arc.back().y, 0.0f, 1e-4f);
    EXPECT_NEAR(arc.back().z, 7.0f, 1e-4f) << "the aim point is pushed along z";
    EXPECT_NEAR(arc.front().z, 7.0f / 12.0f, 1e-4f) << "the start itself is not among the points";
}

TEST_F(AimingTest, LevelFailWhileAimingFiresAndLaterInputIsIgnored) {
    level.AddArcher(ArcherBlockArea::Mid, 0.0f);
    level.PressAndAim();
    // The event ends the hold as a release would; with one archer on the level the volley is a
    // single arrow.
    Managers::Events::EventRunner::LevelFail();
    EXPECT_FALSE(level.shots->buttonHold);
    EXPECT_EQ(level.FlyingArrows().size(), 1u) << "the volley being aimed is fired";

    level.audioDevice->ClearCalls();
    level.Press();
    // Twice the 0.25 s wait, so this press would have reached the aim phase if input still
    // counted.
    level.Run(0.5f, 0.05f);
    level.Release();
    EXPECT_FALSE(level.shots->buttonHold);
    EXPECT_TRUE(level.PlayedSounds().empty());
    EXPECT_EQ(level.FlyingArrows().size(), 1u);
}

} // namespace
} // namespace Kel::Bowline

/*
 * Sends vibration requests to the haptic controller and checks which of them reach a recording
 * device. An accepted request starts a cool-down in game time that drops the requests after it, so
 * the tests step the harness to let it run out. The settings decide whether anything plays, and
 * the abilities of the device decide which options go with it.
 */
#include "services/HapticController.h"

#include "data/SettingsManager.h"
#include "engine/haptics/RecordingHapticsDevice.h"
#include "services/MainManagerHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Kel::Utility {
namespace {

using engine::HapticKind;

class HapticControllerTest : public ::testing::Test {
protected:
    HapticControllerTest() {
        auto recording = std::make_unique<engine::RecordingHapticsDevice>();
        device = recording.get();
        harness.runtime.SetHapticsDevice(std::move(recording));
        settings = std::make_shared<Managers::SettingsManager>();
        harness.main->SetSettingsManager(settings);
        settings->Initialize();
        // Fetched last, when the runtime, the device and the settings it works with are in place.
        haptics = HapticController::Instance();
    }

    std::vector<HapticKind> Played() const { return device->PlayedKinds(); }

    Testing::MainManagerHarness harness;
    engine::RecordingHapticsDevice* device = nullptr;
    std::shared_ptr<Managers::SettingsManager> settings;
    HapticController* haptics = nullptr;
};

TEST_F(HapticControllerTest, IsFoundOrMadeOnce) {
    ASSERT_NE(haptics, nullptr);
    EXPECT_EQ(HapticController::Instance(), haptics);
    EXPECT_EQ(haptics->Owner().Name(), "Kel::Utility::HapticController (Singleton)");
}

TEST_F(HapticControllerTest, TwoRequestsInOneFramePlayOnlyTheFirst) {
    haptics->Vibrate(HapticKind::SoftImpact);
    haptics->Vibrate(HapticKind::HeavyImpact);
    haptics->Vibrate();
    EXPECT_EQ(Played(), std::vector<HapticKind>{HapticKind::SoftImpact});
    EXPECT_FALSE(haptics->CanVibrate());
}

// A shot's soft tap, then a kill some time later.
TEST_F(HapticControllerTest, ARequestInsideTheCoolDownIsDropped) {
    // The cool-down ends after more than 0.08 s and by 0.1 s: four frames of 0.02 s are too short,
    // two of 0.05 s are enough. The time passed decides, not the number of frames.
    const struct {
        std::vector<float> frames;
        bool killFelt;
    } cases[] = {
        {{0.05f}, false}, {{0.02f, 0.02f, 0.02f, 0.02f}, false},
        {{0.1f}, true},   {{0.05f, 0.05f}, true},
        {{0.25f}, true},
    };
    for (const auto& c : cases) {
        // Each case compares the whole list of plays, so those of the previous case must go.
        device->Clear();
        harness.Step(1.0f); // any earlier cool-down is long over
        haptics->Vibrate(HapticKind::SoftImpact);
        for (float frame : c.frames)
            harness.Step(frame);
        haptics->Vibrate(HapticKind::HeavyImpact);
        std::vector<HapticKind> expected{HapticKind::SoftImpact};
        if (c.killFelt)
            expected.push_back(HapticKind::HeavyImpact);
        EXPECT_EQ(Played(), expected) << "after " << c.frames.size() << " frames";
    }
}

TEST_F(HapticControllerTest, APausedGameHoldsTheCoolDown) {
    haptics->Vibrate(HapticKind::Success);
    harness.runtime.GetTime().SetTimeScale(0);
    // Three seconds of real time pass here, but at time scale 0 the game time stands still.
    for (int frame = 0; frame < 30; ++frame)
        harness.Step(0.1f);
    haptics->Vibrate(HapticKind::Failure);
    EXPECT_EQ(Played(), std::vector<HapticKind>{HapticKind::Success});

    harness.runtime.GetTime().SetTimeScale(1);
    // One frame of 0.1 s at normal speed is enough to end the cool-down.
    harness.Step(0.1f);
    haptics->Vibrate(HapticKind::Failure);
    EXPECT_EQ(Played(), (std::vector<HapticKind>{HapticKind::Success, HapticKind::Failure}));
}

TEST_F(HapticControllerTest, WithVibrationOffNothingPlaysAndNoCoolDownStarts) {
    settings->ChangeVib(false);
    haptics->Vibrate(HapticKind::HeavyImpact);
    EXPECT_TRUE(Played().empty());
    // A request blocked by the setting must not start the cool-down, or the one below, made
    // without a frame between, would be lost.
    EXPECT_TRUE(haptics->CanVibrate());

    settings->ChangeVib(true);
    haptics->Vibrate(HapticKind::HeavyImpact);
    EXPECT_EQ(Played(), std::vector<HapticKind>{HapticKind::HeavyImpact});
}

TEST_F(HapticControllerTest, TheDefaultKindIsALightImpact) {
    haptics->Vibrate();
    EXPECT_EQ(Played(), std::vector<HapticKind>{HapticKind::LightImpact});
}

TEST_F(HapticControllerTest, OptionsFollowWhatTheDeviceSupports) {
    const struct {
        bool patterns;
        bool fallbackVibration;
        bool rumble;
        bool hosted;
    } cases[] = {{true, false, true, true}, {false, true, false, false}};
    // With pattern support the request carries rumble and the controller as host; without it, only
    // the fallback vibration is set.
    for (const auto& c : cases) {
        device->Clear();
        device->SetSupportsPatterns(c.patterns);
        harness.Step(1.0f);
        haptics->Vibrate(HapticKind::SoftImpact);
        // Stops the test here if nothing was played, since the next line reads the first entry.
        ASSERT_EQ(device->Played().size(), 1u);
        const engine::HapticOptions& options = device->Played()[0].options;
        EXPECT_EQ(options.fallbackVibration, c.fallbackVibration) << "patterns " << c.patterns;
        EXPECT_EQ(options.rumble, c.rumble) << "patterns " << c.patterns;
        EXPECT_EQ(options.host.Get(), c.hosted ? haptics : nullptr) << "patterns " << c.patterns;
        EXPECT_EQ(options.controllerId, -1);
    }
}

TEST_F(HapticControllerTest, SwitchingTheControllerOffMidCoolDownDoesNotSilenceItForGood) {
    haptics->Vibrate(HapticKind::SoftImpact);
    // If the cool-down were ended by work that stops with the object, switching it off would leave
    // the controller blocked. The 0.5 s below are well past the cool-down, so the second request
    // has to play.
    haptics->Owner().SetActive(false);
    haptics->Owner().SetActive(true);
    harness.Step(0.5f);
    haptics->Vibrate(HapticKind::HeavyImpact);
    EXPECT_EQ(Played(), (std::vector<HapticKind>{HapticKind::SoftImpact, HapticKind::HeavyImpact}));
}

} // namespace
} // namespace Kel::Utility

/*
 * Plays a rewarded-ad button against a simulated ad network and reads the outcome in three places:
 * the button's CanvasGroup alpha, the journal of game events and the money balance. A test starts
 * the scene, creates the button, presses it through GetRewarded and then steps simulated time
 * until the ad, the reward and the delayed payment have had room to happen. The order matters,
 * because the button makes its first readiness check while it is being created. Two derived
 * fixtures repeat the setup with a network that loads nothing and with a failed consent update.
 */
#include "ui/CoinRewarded.h"

#include "ads/AdsManager.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/ads/AdsScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using Kel::Testing::AdsScene;
using Kel::Testing::QuickAds;
using Events = std::vector<std::string>;

// Much finer than the scene's default step of a quarter second (8 steps are two seconds), which
// could not resolve a payment delay of a third of a second.
constexpr float Frame = 0.01f;

class CoinRewardedTest : public ::testing::Test {
protected:
    explicit CoinRewardedTest(engine::SimulatedAdSettings settings = Settings())
        : scene(settings) {}

    static engine::SimulatedAdSettings Settings() {
        engine::SimulatedAdSettings settings = QuickAds();
        // Short enough for the ad, its reward and the payment delay to fit in the 12 default
        // steps, 3 s, that most tests wait.
        settings.rewardedSeconds = 0.5;
        return settings;
    }

    CoinRewarded* Button() {
        engine::SceneObject* object = engine::CreateObject("Coin Offer");
        // Added before CoinRewarded, whose first check runs during its own AddComponent and
        // already shows in the group's alpha.
        object->AddComponent<engine::CanvasGroup>();
        auto* button = object->AddComponent<CoinRewarded>();
        button->RewardedValue = 75;
        return button;
    }
    float Alpha(const CoinRewarded& button) const { return button.CanvasGroup->Alpha(); }
    // Compares whole lines, so counting "Reward" does not pick up "RewardedCheck".
    static int Count(const engine::LogCapture& log, const char* line) {
        const std::vector<std::string> lines = log.Infos();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    static int Checks(const engine::LogCapture& log) { return Count(log, "RewardedCheck"); }

    AdsScene scene;
};

TEST_F(CoinRewardedTest, AWatchedAdPaysRewardedValueOnceAThirdOfASecondAfterTheReward) {
    scene.Start();
    CoinRewarded* button = Button();
    EXPECT_FLOAT_EQ(Alpha(*button), 1.0f) << "an ad is ready";
    engine::LogCapture log;
    button->GetRewarded();
    EXPECT_EQ(scene.journal.events, (Events{"RewardedOpen", "ADSOpen"}));
    EXPECT_FLOAT_EQ(Alpha(*button), 0.0f) << "the ad on screen is spent";

    std::optional<double> rewardedAt;
    std::optional<double> paidAt;
    for (int frame = 0; frame < 300; ++frame) {
        // Both times are sampled after a step, so each can be late by up to one frame.
        scene.Step(1, Frame);
        if (!rewardedAt && Count(log, "Reward") > 0)
            rewardedAt = scene.Now();
        if (!paidAt && scene.Money() != 0)
            paidAt = scene.Now();
    }
    ASSERT_TRUE(rewardedAt);
    ASSERT_TRUE(paidAt);
    // Two samples, each up to one frame late, can put the difference off by one frame; the extra
    // half leaves room for rounding.
    EXPECT_NEAR(*paidAt - *rewardedAt, CoinRewarded::PayDelay, 1.5 * Frame);
    // The loop runs on to 3 s after the press, so a second payment would show here as 150.
    EXPECT_EQ(scene.Money(), 75) << "paid once";
}

TEST_F(CoinRewardedTest, ThePaymentIsMadeEvenWhenTheButtonHasGoneMeanwhile) {
    scene.Start();
    CoinRewarded* button = Button();
    button->GetRewarded();
    // Destroyed before a single step has passed, so the reward and the payment delay both happen
    // without the button.
    engine::Destroy(&button->Owner());
    scene.Step(12);
    EXPECT_EQ(scene.Money(), 75);
}

TEST_F(CoinRewardedTest, AnAdClosedEarlyPaysNothing) {
    scene.Start();
    CoinRewarded* button = Button();
    button->GetRewarded();
    // No time has been stepped since the press, so the ad closes before its 0.5 s are up and the
    // reward is not earned.
    ASSERT_TRUE(scene.network->CloseShowingAd());
    scene.Step(12);
    EXPECT_EQ(scene.Money(), 0);
    EXPECT_EQ(scene.journal.events, (Events{"RewardedOpen", "ADSOpen", "ADSClose"}));
}

TEST_F(CoinRewardedTest, TheButtonFollowsTheAdsReadinessEveryTwoSeconds) {
    scene.Start();
    CoinRewarded* button = Button();
    ASSERT_FLOAT_EQ(Alpha(*button), 1.0f);
    // Another offer takes the ad; the button finds out at its next check.
    ASSERT_TRUE(scene.ads->ShowRewardAd({}));
    scene.Step(8); // two seconds: shown, closed, and the next one loaded in time
    EXPECT_FLOAT_EQ(Alpha(*button), 1.0f);

    // Affects later loads only: the ad that is already loaded can still be shown, but nothing
    // replaces it.
    scene.network->Settings().fillRate = 0;
    ASSERT_TRUE(scene.ads->ShowRewardAd({}));
    scene.Step(8);
    EXPECT_FLOAT_EQ(Alpha(*button), 0.0f) << "nothing was loaded after it";
}

class CoinRewardedNothingLoadedTest : public CoinRewardedTest {
protected:
    // The settings reach the scene through the base constructor, before this class exists, which
    // is why the function that makes them is static.
    CoinRewardedNothingLoadedTest() : CoinRewardedTest(NothingLoaded()) {}
    static engine::SimulatedAdSettings NothingLoaded() {
        engine::SimulatedAdSettings settings = Settings();
        settings.fillRate = 0;
        return settings;
    }
};

TEST_F(CoinRewardedNothingLoadedTest, TheButtonIsTransparentWithinTwoSecondsAndAPressDoesNothing) {
    scene.Start();
    CoinRewarded* button = Button();
    // Overwrites what the first check set, so the 0 expected below has to come from a check during
    // the next two seconds.
    button->CanvasGroup->SetAlpha(1.0f); // as authored
    scene.Step(8);
    EXPECT_FLOAT_EQ(Alpha(*button), 0.0f);
    button->GetRewarded();
    scene.Step(12);
    EXPECT_TRUE(scene.journal.events.empty());
    EXPECT_EQ(scene.Money(), 0);
}

class CoinRewardedWithoutAdsTest : public CoinRewardedTest {
protected:
    CoinRewardedWithoutAdsTest() : CoinRewardedTest(ConsentUpdateFails()) {}
    static engine::SimulatedAdSettings ConsentUpdateFails() {
        engine::SimulatedAdSettings settings = Settings();
        settings.consentUpdateFails = true;
        return settings;
    }
};

// The ads never started, so there is no rewarded format to ask.
TEST_F(CoinRewardedWithoutAdsTest, AfterAConsentErrorThePressDoesNothing) {
    engine::LogCapture quiet;
    scene.Start();
    ASSERT_EQ(scene.ads->reward.Get(), nullptr);
    CoinRewarded* button = Button();
    EXPECT_FLOAT_EQ(Alpha(*button), 0.0f);
    button->GetRewarded();
    scene.Step(12);
    EXPECT_TRUE(scene.journal.events.empty());
    EXPECT_EQ(scene.Money(), 0);
}

TEST_F(CoinRewardedTest, TheChecksRunWhileTheButtonIsUpAndEndWithIt) {
    scene.Start();
    engine::LogCapture log;
    CoinRewarded* button = Button();
    EXPECT_EQ(Checks(log), 1) << "checked as it comes up";
    // One check at creation plus those at 2 s and 4 s make 3. The odd quarter second keeps the
    // count away from the moment a check is due.
    scene.Step(17); // 4.25 s
    EXPECT_EQ(Checks(log), 3);

    button->Owner().SetActive(false);
    scene.Step(17);
    EXPECT_EQ(Checks(log), 3) << "no checks while it is hidden";
    // Coming back restarts the rhythm: 3 earlier checks, one at once and one after 2 s make 5.
    button->Owner().SetActive(true);
    scene.Step(9); // 2.25 s
    EXPECT_EQ(Checks(log), 5) << "checked at once, then every 2 s";

    engine::Destroy(&button->Owner());
    // Ten seconds, room for several more checks if the loop had outlived its button.
    scene.Step(40);
    EXPECT_EQ(Checks(log), 5) << "a button that is gone is never checked";
}

} // namespace

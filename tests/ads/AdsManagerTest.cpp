/*
 * These tests drive the ads manager on a simulated ad network through AdsScene, whose frames last
 * a quarter of a second. A test builds the scene, changes settings or switches, calls Start so the
 * ads are up and the first loads answered, and moves the clock with Step or StepTo. It then raises
 * a level load or asks for a rewarded ad and compares the journal of bus events, the log and the
 * network's state with what it expects. Times given to StepTo count from the moment the ads
 * started, which is also when the interstitial interval begins.
 */
#include "AdsScene.h"

#include "ads/AdsManager.h"
#include "ads/InterstitialAD.h"
#include "ads/RewardAD.h"
#include "engine/core/Log.h"
#include "services/AudioID.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace Kel::Testing {
namespace {

using Events = std::vector<std::string>;

// The interval ----------------------------------------------------------------------------

struct IntervalCase {
    // Becomes the last part of the generated test's name, so it may hold only letters, digits and
    // underscores and must be unique in the suite.
    const char* name;
    // A multiple of 0.25, so that StepTo lands on this time and not on the frame after it.
    double secondsAfterStart;
    bool shows;
};

// GoogleTest finds this by argument-dependent lookup. Without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const IntervalCase& c, std::ostream* out) {
    *out << c.name;
}

class InterstitialIntervalTest : public ::testing::TestWithParam<IntervalCase> {};

// Checks the flag before the load and the outcome after it, so a failure tells whether the timing
// or the showing is wrong.
TEST_P(InterstitialIntervalTest, ALevelLoadShowsTheInterstitialOnceFortySecondsHavePassed) {
    const IntervalCase& c = GetParam();
    AdsScene scene;
    scene.Start();
    // The ad must be loaded already. Otherwise the cases that expect nothing would pass for want
    // of an ad and not because of the interval.
    ASSERT_TRUE(scene.ads->interstitial->CheckInterStatus());
    scene.StepTo(c.secondsAfterStart);
    EXPECT_EQ(scene.ads->InterstitialShowCheck, c.shows);
    scene.journal.events.clear();
    scene.LevelLoaded();
    EXPECT_EQ(scene.network->Showing().has_value(), c.shows);
    EXPECT_EQ(scene.journal.events, c.shows ? Events{"ADSOpen"} : Events{});
}

// 39.75 is the last frame before the limit and 40.0 the first that counts, so the limit itself is
// included. 90 shows that an interval that has run out stays so until an ad is shown.
INSTANTIATE_TEST_SUITE_P(Cases, InterstitialIntervalTest,
                         ::testing::Values(IntervalCase{"At39s", 39.0, false},
                                           IntervalCase{"At39s75", 39.75, false},
                                           IntervalCase{"At40s", 40.0, true},
                                           IntervalCase{"At90s", 90.0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The interval runs from the show and not from the close. The ad opens at 40 and closes about a
// second later, so counting from the close would still refuse the load at 80.
TEST(AdsManagerTest, AShownInterstitialRestartsTheIntervalAndReloadsOnceClosed) {
    AdsScene scene;
    scene.Start();
    scene.StepTo(40);
    scene.LevelLoaded();
    ASSERT_TRUE(scene.network->Showing());
    // Showing the ad uses up the interval at once, while the ad is still on screen.
    EXPECT_FALSE(scene.ads->InterstitialShowCheck);
    scene.Step(5); // it runs a second and closes by itself; the next one loads
    EXPECT_EQ(scene.journal.events, (Events{"ADSOpen", "ADSClose"}));
    EXPECT_TRUE(scene.ads->interstitial->CheckInterStatus());

    scene.journal.events.clear();
    // 79.75 s after the start is 39.75 s after the show, one frame too early.
    scene.StepTo(40 + 39.75);
    scene.LevelLoaded();
    EXPECT_TRUE(scene.journal.events.empty()) << "the interval started again at the show";
    scene.StepTo(40 + 40);
    scene.LevelLoaded();
    EXPECT_EQ(scene.journal.events, (Events{"ADSOpen"}));
}

// Both formats share one interval. The rewarded ad opens at 30, so the next interstitial is due at
// 30 + 40 = 70 and no longer at 40.
TEST(AdsManagerTest, ARewardedAdPostponesTheNextInterstitialByAFullInterval) {
    AdsScene scene;
    scene.Start();
    scene.StepTo(30);
    int rewards = 0;
    ASSERT_TRUE(scene.ads->ShowRewardAd([&] { ++rewards; }));
    // The rewarded event comes first, then the one that both formats raise.
    EXPECT_EQ(scene.journal.events, (Events{"RewardedOpen", "ADSOpen"}));
    // Five frames are 1.25 s, enough for the one-second ad to run out and pay.
    scene.Step(5);
    EXPECT_EQ(rewards, 1);

    // 40.0 is when the first interval would have ended without the rewarded ad, and 69.75 is the
    // last frame before the postponed one ends.
    for (double at : {40.0, 69.75}) {
        scene.StepTo(at);
        // On the first pass this also drops the events of the rewarded ad itself.
        scene.journal.events.clear();
        scene.LevelLoaded();
        EXPECT_TRUE(scene.journal.events.empty()) << at << " s";
    }
    scene.StepTo(70);
    scene.LevelLoaded();
    EXPECT_EQ(scene.journal.events, (Events{"ADSOpen"}));
}

TEST(AdsManagerTest, AnInterstitialThatIsNotReadyLeavesTheIntervalRunOutForTheNextLoad) {
    engine::SimulatedAdSettings settings = QuickAds();
    // With nothing filled, no load brings an ad, so the interval runs out with nothing to show.
    settings.fillRate = 0;
    AdsScene scene(settings);
    scene.Start();
    scene.StepTo(40);
    // Capturing starts after the waiting, so the error found below comes from the level load.
    engine::LogCapture log;
    scene.LevelLoaded();
    EXPECT_TRUE(log.Contains("Interstitial ad is not ready yet.", engine::LogLevel::Error));
    EXPECT_TRUE(scene.journal.events.empty());
    // The flag stays set, so the next level load may try again without waiting another 40 s.
    EXPECT_TRUE(scene.ads->InterstitialShowCheck);
}

// ADSOpen is raised even though the ad never appears, so ADSClose has to follow: sound is muted
// between the two and would otherwise stay off.
TEST(AdsManagerTest, AnInterstitialThatFailsToOpenClosesAgainAndReloads) {
    engine::SimulatedAdSettings settings = QuickAds();
    settings.injectShowError = true;
    AdsScene scene(settings);
    scene.Start();
    scene.StepTo(40);
    engine::LogCapture log;
    scene.LevelLoaded();
    // Two frames are half a second, less than the ad's run of one second, so the close comes from
    // the failure and not from the ad running out.
    scene.Step(2);
    EXPECT_EQ(scene.journal.events, (Events{"ADSOpen", "ADSClose"}));
    EXPECT_TRUE(log.Contains("Interstitial ad failed to open full screen content with error : ",
                             engine::LogLevel::Error));
    EXPECT_TRUE(scene.ads->interstitial->CheckInterStatus()) << "a new one was loaded";
}

// The scene's constructor has already called Initialize when the switch is set, so the units must
// be chosen later, as the ads start. The expected names are those of the Andorid fields; the Ios
// ones contain "-ios-".
TEST(AdsManagerTest, TheTestSwitchChoosesTheUnits) {
    for (const bool test : {true, false}) {
        AdsScene scene;
        scene.ads->TestAds = test;
        scene.Start();
        EXPECT_EQ(scene.ads->interstitial->_adUnitId,
                  test ? "test-interstitial" : "live-interstitial");
        EXPECT_EQ(scene.ads->reward->_adUnitId, test ? "test-rewarded" : "live-rewarded");
        ASSERT_TRUE(scene.ads->reward->GetRewardedStatus());
        // The loaded ad names the unit it was requested with, which shows that the chosen id
        // reached the network and not just the field.
        EXPECT_NE(scene.ads->reward->_rewardedAd.ResponseDescription().find(
                      test ? "'test-rewarded'" : "'live-rewarded'"),
                  std::string::npos);
    }
}

// Rewarded ads ----------------------------------------------------------------------------

TEST(AdsManagerTest, ARewardGoesOnceToTheRequestThatShowedItsAd) {
    // A reward callback belongs to the one ad it was passed with. Three counters tell apart a
    // reward paid twice, one paid to the refused request and one paid to an earlier request.
    AdsScene scene;
    scene.Start();
    int first = 0;
    int refused = 0;
    int second = 0;
    ASSERT_TRUE(scene.ads->ShowRewardAd([&] { ++first; }));
    // Another feature asks while the ad is on screen: refused, and it takes nothing over.
    EXPECT_FALSE(scene.ads->ShowRewardAd([&] { ++refused; }));
    // The 1.25 s cover the ad's run, its close and the loading of the next one.
    scene.Step(5);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(refused, 0);

    ASSERT_TRUE(scene.ads->RewardedReady()) << "the next one has loaded";
    ASSERT_TRUE(scene.ads->ShowRewardAd([&] { ++second; }));
    scene.Step(5);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(second, 1);
    // Two full rounds and nothing between them: the refused request raised no RewardedOpen.
    EXPECT_EQ(scene.journal.events, (Events{"RewardedOpen", "ADSOpen", "ADSClose", "RewardedOpen",
                                            "ADSOpen", "ADSClose"}));
}

// The ad is closed before any frame has passed, so its second has not run.
TEST(AdsManagerTest, ARewardedAdClosedEarlyPaysNothingAndTheNextOneLoads) {
    AdsScene scene;
    scene.Start();
    int rewards = 0;
    ASSERT_TRUE(scene.ads->ShowRewardAd([&] { ++rewards; }));
    ASSERT_TRUE(scene.network->CloseShowingAd());
    // Two seconds are longer than the full ad, so a reward that was merely late would be counted
    // too.
    scene.Step(8);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(scene.journal.events, (Events{"RewardedOpen", "ADSOpen", "ADSClose"}));
    EXPECT_TRUE(scene.ads->RewardedReady());
}

// One reason why no rewarded ad can be shown.
struct NotReadyCase {
    const char* name;
    engine::SimulatedAdSettings settings;
    // When true, the test first brings up an interstitial by a level load at 40 s.
    bool interstitialOnScreen;
};

void PrintTo(const NotReadyCase& c, std::ostream* out) {
    *out << c.name;
}

NotReadyCase NothingFilled() {
    engine::SimulatedAdSettings settings = QuickAds();
    settings.fillRate = 0;
    return {"NothingFilled", settings, false};
}

// Ads never start: the formats are never found.
NotReadyCase ConsentUpdateFailed() {
    engine::SimulatedAdSettings settings = QuickAds();
    settings.consentUpdateFails = true;
    return {"ConsentUpdateFailed", settings, false};
}

// The settings are the ordinary ones, so loads are filled and only the interstitial on screen
// stands in the way.
NotReadyCase AnotherAdOnScreen() {
    return {"AnotherAdOnScreen", QuickAds(), true};
}

class RewardNotReadyTest : public ::testing::TestWithParam<NotReadyCase> {};

// RewardedReady and ShowRewardAd have to agree: where the first says no, the second refuses and
// leaves no trace.
TEST_P(RewardNotReadyTest, ARequestReturnsFalseRaisesNothingAndPaysNothing) {
    const NotReadyCase& c = GetParam();
    engine::LogCapture log;
    AdsScene scene(c.settings);
    scene.Start();
    if (c.interstitialOnScreen) {
        scene.StepTo(40);
        scene.LevelLoaded();
        ASSERT_TRUE(scene.network->Showing());
    }
    // Drops the interstitial's own ADSOpen, which is not the doing of the request.
    scene.journal.events.clear();
    EXPECT_FALSE(scene.ads->RewardedReady());
    int rewards = 0;
    EXPECT_FALSE(scene.ads->ShowRewardAd([&] { ++rewards; }));
    EXPECT_TRUE(scene.journal.events.empty());
    // Five seconds let an interstitial on screen close and loads be answered. A refused request
    // must not be kept and served then. ADSClose may be heard meanwhile, so only RewardedOpen is
    // ruled out.
    scene.Step(20);
    EXPECT_EQ(rewards, 0);
    for (const std::string& event : scene.journal.events)
        EXPECT_NE(event, "RewardedOpen");
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardNotReadyTest,
                         ::testing::Values(NothingFilled(), ConsentUpdateFailed(),
                                           AnotherAdOnScreen()),
                         [](const auto& info) { return std::string(info.param.name); });

// The banner ------------------------------------------------------------------------------

TEST(AdsManagerTest, WithoutTheBannerSwitchNoBannerIsEverMade) {
    AdsScene scene(QuickAds(), false);
    scene.Start();
    // Far beyond the 20 s after which the banner would load.
    scene.StepTo(90);
    EXPECT_FALSE(scene.network->HasBanner());
    EXPECT_FALSE(scene.ads->bannerAD->_bannerView);
}

// 19.75 is the last frame before the delay ends. 20.5 leaves two frames after it for the load to
// be answered.
TEST(AdsManagerTest, WithTheBannerSwitchTheBannerLoadsTwentySecondsAfterTheStart) {
    AdsScene scene(QuickAds(), true);
    scene.Start();
    scene.StepTo(19.75);
    EXPECT_FALSE(scene.network->HasBanner());
    scene.StepTo(20.5);
    EXPECT_TRUE(scene.network->BannerVisible());
    EXPECT_EQ(scene.network->VisibleBannerPosition(), engine::BannerPosition::Bottom);
    EXPECT_TRUE(scene.ads->bannerAD->_bannerView);
}

// Consent ---------------------------------------------------------------------------------

struct ConsentCase {
    // The four flags after the name set up the simulated consent; the last three fields are the
    // expected outcome.
    const char* name;
    bool required;
    bool updateFails;
    bool formFails;
    bool refused;
    bool adsStart;
    const char* infoLine; // nullptr: none of the two
    // Whether anything at all is logged as an error during the start.
    bool errorLogged;
};

void PrintTo(const ConsentCase& c, std::ostream* out) {
    *out << c.name;
}

class ConsentTest : public ::testing::TestWithParam<ConsentCase> {};

// Where ads stay off, Start gives up after 20 frames and returns normally, so the same checks
// serve both outcomes.
TEST_P(ConsentTest, AdsStartAsTheConsentAllows) {
    const ConsentCase& c = GetParam();
    engine::SimulatedAdSettings settings = QuickAds();
    settings.consentRequired = c.required;
    settings.consentUpdateFails = c.updateFails;
    settings.consentFormFails = c.formFails;
    settings.consentRefused = c.refused;
    AdsScene scene(settings);
    // Made after the scene, so that errors from building it do not count.
    engine::LogCapture log;
    scene.Start();
    EXPECT_EQ(scene.ads->AdsStarted(), c.adsStart);
    EXPECT_EQ(scene.network->Initialized(), c.adsStart);
    EXPECT_EQ(log.Contains("Loading the interstitial ad.", engine::LogLevel::Info), c.adsStart);
    EXPECT_EQ(log.HasErrors(), c.errorLogged);
    // Both lines are checked in each case: the expected one must be there and the other must not.
    // With a null infoLine neither may appear.
    for (const char* line : {"InitAds-- Consent has been gathered", "InitAds-- Error"})
        EXPECT_EQ(log.Contains(line, engine::LogLevel::Info),
                  c.infoLine && std::string(c.infoLine) == line)
            << line;
    EXPECT_EQ(scene.ads->RewardedReady(), c.adsStart);
}

// A failed update keeps ads off, while a failed form only logs an error and lets them start. A
// refusal keeps them off without an error, since it is a valid answer.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConsentTest,
    ::testing::Values(ConsentCase{"NotRequired", false, false, false, false, true,
                                  "InitAds-- Consent has been gathered", false},
                      ConsentCase{"GivenOnTheForm", true, false, false, false, true,
                                  "InitAds-- Consent has been gathered", false},
                      ConsentCase{"UpdateErrorDisablesAds", true, true, false, false, false,
                                  nullptr, true},
                      ConsentCase{"FormErrorStillStartsAds", true, false, true, false, true,
                                  "InitAds-- Error", true},
                      ConsentCase{"Refused", true, false, false, true, false, nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Sound -----------------------------------------------------------------------------------

TEST(AdsManagerTest, SoundIsMutedFromADSOpenToADSCloseOfEitherFormat) {
    for (const bool rewarded : {false, true}) {
        AdsScene scene;
        scene.Start();
        // The interstitial needs the full interval; the rewarded ad would show without the wait.
        scene.StepTo(40);
        ASSERT_TRUE(scene.audio->SoundActive());
        if (rewarded)
            ASSERT_TRUE(scene.ads->ShowRewardAd({}));
        else
            scene.LevelLoaded();
        ASSERT_TRUE(scene.network->Showing()) << rewarded;
        EXPECT_FALSE(scene.audio->SoundActive()) << rewarded;
        // Forgets earlier plays, so that the counts below are those of the two Stretch calls.
        scene.sound->ClearCalls();
        scene.audio->PlayAudio(Managers::Audio::AudioID::Stretch);
        EXPECT_TRUE(scene.sound->Plays().empty()) << rewarded;

        scene.Step(5);
        EXPECT_FALSE(scene.network->Showing()) << rewarded;
        EXPECT_TRUE(scene.audio->SoundActive()) << rewarded;
        scene.audio->PlayAudio(Managers::Audio::AudioID::Stretch);
        // Exactly one: the sound asked for during the ad was dropped, not held back until the
        // close.
        EXPECT_EQ(scene.sound->Plays().size(), 1u) << rewarded;
    }
}

} // namespace
} // namespace Kel::Testing

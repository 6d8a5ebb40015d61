/*
 * Drives a simulated ad network through consent, start-up, loads, shows and banners, and checks
 * which callbacks arrive, in what order and on which frame. Each test installs a configured
 * network into the runtime, initialises it where loads are needed, makes requests and then steps
 * quarter-second frames, because answers come from stepping and not from the request itself.
 * Durations are picked as whole numbers of frames, so a test can name the exact frame of a result.
 * Callbacks write into locals of the test, often vectors, so a second call or a wrong order shows
 * up as well as a missing one.
 */
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

// Frames of a quarter second keep real time exact.
constexpr float Frame = 0.25f;

class SimulatedAdNetworkTest : public ::testing::Test {
protected:
    // The runtime takes ownership and the fixture keeps a plain pointer for the tests to call
    // through. Installing again replaces the network, so a reference returned earlier must not be
    // used afterwards. It has to run before the other helpers, since the pointer starts as null.
    SimulatedAdNetwork& Install(SimulatedAdSettings settings = Instant()) {
        auto owned = std::make_unique<SimulatedAdNetwork>(std::move(settings));
        network = owned.get();
        runtime.SetAdNetwork(std::move(owned));
        return *network;
    }

    // Answers on the next frame and shows ads for one second.
    static SimulatedAdSettings Instant() {
        SimulatedAdSettings settings;
        settings.loadLatencySeconds = 0;
        settings.interstitialSeconds = 1;
        settings.rewardedSeconds = 1;
        return settings;
    }

    void Steps(int frames) {
        for (int i = 0; i < frames; ++i)
            runtime.Step(Frame);
    }

    // Needs an installed network. An assertion that fails in here leaves only this helper, not the
    // test that called it, so the test goes on running with the failure recorded.
    void Initialize() {
        network->Initialize({});
        Steps(1);
        ASSERT_TRUE(network->Initialized());
    }

    // The callback writes to a local by reference, so the answer has to come during the single
    // step below, before the function returns. Use it only with a latency that ends within one
    // frame, as with the instant settings.
    InterstitialAd LoadedInterstitial() {
        InterstitialAd loaded;
        network->LoadInterstitial("interstitial-unit",
                                  [&](InterstitialAd ad, auto) { loaded = ad; });
        Steps(1);
        EXPECT_TRUE(loaded.CanShow());
        return loaded;
    }

    RewardedAd LoadedRewarded() {
        RewardedAd loaded;
        network->LoadRewarded("rewarded-unit", [&](RewardedAd ad, auto) { loaded = ad; });
        Steps(1);
        EXPECT_TRUE(loaded.CanShow());
        return loaded;
    }

    Runtime runtime;
    // Not owned: it points into the runtime and changes with every install.
    SimulatedAdNetwork* network = nullptr;
};

// Consent -------------------------------------------------------------------------------

TEST_F(SimulatedAdNetworkTest, ConsentFlowsEndAsTheSettingsSay) {
    // The first four flags are the input and the rest is the expected outcome. After a failed
    // update no form is required, yet asking for one reports an invalid request and ads stay
    // blocked. A refusal counts only where consent was required: the last row sets it and ads are
    // still allowed.
    const struct {
        const char* name;
        bool required;
        bool updateFails;
        bool formFails;
        bool refused;
        std::optional<AdError::Code> updateError;
        bool formRequired;
        std::optional<AdError::Code> formError;
        bool canRequestAds;
    } cases[] = {
        {"not required", false, false, false, false, {}, false, {}, true},
        {"required", true, false, false, false, {}, true, {}, true},
        {"update fails", true, true, false, false, AdError::Code::NetworkError, false,
         AdError::Code::InvalidRequest, false},
        {"form fails", true, false, true, false, {}, true, AdError::Code::ConsentFormFailed, false},
        {"refused", true, false, false, true, {}, true, {}, false},
        {"refusal not asked", false, false, false, true, {}, false, {}, true},
    };
    for (const auto& c : cases) {
        SimulatedAdSettings settings = Instant();
        settings.consentRequired = c.required;
        settings.consentUpdateFails = c.updateFails;
        settings.consentFormFails = c.formFails;
        settings.consentRefused = c.refused;
        // A new network for each row, so consent given or refused in one row cannot leak into the
        // next.
        Install(settings);

        int updates = 0;
        std::optional<AdError> updateError;
        network->RequestConsentUpdate([&](std::optional<AdError> error) {
            ++updates;
            updateError = error;
        });
        // The update must not be answered from inside the request. One step later it must have
        // been answered exactly once.
        EXPECT_EQ(updates, 0) << c.name;
        Steps(1);
        ASSERT_EQ(updates, 1) << c.name;
        // Reduces the optional error to an optional code, so that "no error" and "which error" are
        // compared in one expectation and the message text stays out of it.
        EXPECT_EQ(updateError ? std::optional(updateError->code) : std::nullopt, c.updateError)
            << c.name;
        EXPECT_EQ(network->ConsentFormRequired(), c.formRequired) << c.name;
        // While a form is pending ads are blocked in each such row, including the one where the
        // player goes on to accept.
        if (c.formRequired) {
            EXPECT_FALSE(network->CanRequestAds()) << c.name << ": before the form";
        }

        int forms = 0;
        std::optional<AdError> formError;
        // Asked even when no form is required: the callback must still run once, so that a game
        // can make this call without checking first. In the "not required" row it reports no
        // error.
        network->ShowConsentFormIfRequired([&](std::optional<AdError> error) {
            ++forms;
            formError = error;
        });
        Steps(1);
        ASSERT_EQ(forms, 1) << c.name;
        EXPECT_EQ(formError ? std::optional(formError->code) : std::nullopt, c.formError) << c.name;
        if (formError) {
            EXPECT_FALSE(formError->message.empty()) << c.name;
        }
        EXPECT_EQ(network->CanRequestAds(), c.canRequestAds) << c.name;
        // Checked only where ads are allowed. A row whose form failed may still need the form.
        if (c.canRequestAds) {
            EXPECT_FALSE(network->ConsentFormRequired()) << c.name << ": answered";
        }
    }
}

// Start-up and loads --------------------------------------------------------------------

TEST_F(SimulatedAdNetworkTest, InitialisationCompletesOnALaterFrameAndLoadsWaitForIt) {
    Install();
    std::optional<AdError> early;
    // Asked before Initialize, so it must fail although the network becomes ready in the very same
    // step: an early load is refused, not queued until start-up is done.
    network->LoadInterstitial("unit", [&](InterstitialAd, std::optional<AdError> e) { early = e; });
    int completions = 0;
    network->Initialize([&] { ++completions; });
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(network->Initialized());
    Steps(1);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(network->Initialized());
    ASSERT_TRUE(early);
    EXPECT_EQ(early->code, AdError::Code::NotInitialized);
    // The message has to name the call that the game left out.
    EXPECT_NE(early->message.find("Initialize"), std::string::npos) << early->message;
}

TEST_F(SimulatedAdNetworkTest, ALoadSucceedsAfterItsLatencyInRealTimeEvenWhilePaused) {
    // The network joins after ten seconds: its delays count from then.
    Steps(40);
    // The 40 frames above put the runtime clock at ten seconds. If latency were measured from the
    // start of that clock, the one-second load below would already be due.
    SimulatedAdSettings settings = Instant();
    settings.loadLatencySeconds = 1.0;
    Install(settings);
    Initialize();
    // Stops scaled game time. The load must still finish, because its latency runs on real time.
    runtime.GetTime().SetTimeScale(0);

    // Keeps the frame number of each call, so a repeated callback would add a second entry and
    // fail the comparison.
    std::vector<int> frames;
    RewardedAd loaded;
    std::optional<AdError> error;
    network->LoadRewarded("reward-unit-7", [&](RewardedAd ad, std::optional<AdError> e) {
        frames.push_back(static_cast<int>(runtime.GetTime().FrameCount()));
        loaded = ad;
        error = e;
    });
    const int asked = static_cast<int>(runtime.GetTime().FrameCount());
    Steps(6);
    // One second of latency at 0.25 s a frame is four frames, so a load asked on frame 50 answers
    // on frame 54. Six frames are stepped to show that nothing more arrives after it.
    EXPECT_EQ(frames, std::vector<int>{asked + 4});
    EXPECT_FALSE(error);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded.Format(), AdFormat::Rewarded);
    EXPECT_TRUE(loaded.CanShow());
    EXPECT_NE(loaded.ResponseDescription().find("reward-unit-7"), std::string::npos);
}

TEST_F(SimulatedAdNetworkTest, LoadsFailByFillRateInjectionOrAnEmptyUnitId) {
    const struct {
        const char* name;
        // A rate of 0 fills no load and 1 fills each of them, so the injected error in the second
        // row is seen to win over a certain fill.
        double fillRate;
        bool injectLoadError;
        const char* unitId;
        AdError::Code code;
        int frames; // to the result, with a latency of two frames
    } cases[] = {
        {"no fill", 0.0, false, "unit", AdError::Code::NoFill, 2},
        {"network error", 1.0, true, "unit", AdError::Code::NetworkError, 2},
        {"empty unit id", 1.0, false, "", AdError::Code::InvalidRequest, 1},
    };
    for (const auto& c : cases) {
        SimulatedAdSettings settings = Instant();
        settings.loadLatencySeconds = 2 * Frame;
        settings.fillRate = c.fillRate;
        settings.injectLoadError = c.injectLoadError;
        Install(settings);
        Initialize();
        std::vector<std::optional<AdError>> results;
        std::vector<bool> gotAd;
        // Both formats are asked in the same frame and share the result lists, so the
        // interstitial's answer is expected at index 0 and the rewarded one's at index 1.
        network->LoadInterstitial(c.unitId, [&](InterstitialAd ad, std::optional<AdError> e) {
            gotAd.push_back(static_cast<bool>(ad));
            results.push_back(e);
        });
        network->LoadRewarded(c.unitId, [&](RewardedAd ad, std::optional<AdError> e) {
            gotAd.push_back(static_cast<bool>(ad));
            results.push_back(e);
        });
        // Stops one frame short of the result. For the empty unit id this is zero steps, so the
        // check falls straight after the two requests.
        Steps(c.frames - 1);
        EXPECT_TRUE(results.empty()) << c.name << ": too early";
        Steps(1);
        ASSERT_EQ(results.size(), 2u) << c.name;
        for (std::size_t i = 0; i < results.size(); ++i) {
            EXPECT_FALSE(gotAd[i]) << c.name;
            ASSERT_TRUE(results[i]) << c.name;
            EXPECT_EQ(results[i]->code, c.code) << c.name;
            EXPECT_FALSE(results[i]->message.empty()) << c.name;
        }
        // Each message names the format that was asked for. This also proves that the answers came
        // in the order of the requests.
        EXPECT_NE(results[0]->message.find("interstitial"), std::string::npos) << c.name;
        EXPECT_NE(results[1]->message.find("rewarded"), std::string::npos) << c.name;
    }
}

TEST_F(SimulatedAdNetworkTest, TheFillRateIsASeededRoll) {
    // Installs a new network for each run, so the rolls start again from the seed and two runs can
    // be compared load by load.
    auto fills = [&](std::uint64_t seed) {
        SimulatedAdSettings settings = Instant();
        settings.fillRate = 0.5;
        settings.seed = seed;
        Install(settings);
        Initialize();
        std::vector<bool> filled;
        for (int i = 0; i < 32; ++i)
            network->LoadInterstitial("unit", [&](InterstitialAd ad, std::optional<AdError> e) {
                // A callback gets either an ad or an error, never both and never neither.
                EXPECT_EQ(static_cast<bool>(ad), !e);
                if (e) {
                    EXPECT_EQ(e->code, AdError::Code::NoFill);
                }
                filled.push_back(static_cast<bool>(ad));
            });
        // With no latency one step answers all 32 loads, which is also why the lambda may refer to
        // the local vector.
        Steps(1);
        return filled;
    };
    const std::vector<bool> first = fills(7);
    ASSERT_EQ(first.size(), 32u);
    // The same seed must repeat the whole pattern, and another seed must give a different one.
    EXPECT_EQ(fills(7), first);
    EXPECT_NE(fills(8), first);
    // Both outcomes must occur among the 32, so the rate is rolled for each load and not once for
    // the whole network.
    EXPECT_NE(std::count(first.begin(), first.end(), true), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), false), 0);
}

// Showing -------------------------------------------------------------------------------

TEST_F(SimulatedAdNetworkTest, AShownInterstitialClosesByItselfAfterItsDuration) {
    Install();
    Initialize();
    InterstitialAd ad = LoadedInterstitial();
    // Both ads are loaded before either is shown, so the second is refused below only because the
    // first is on screen.
    InterstitialAd other = LoadedInterstitial();
    int closed = 0;
    ad.OnClosed([&] { ++closed; });
    std::vector<AdError::Code> otherFailures;
    other.OnFailedToOpen([&](const AdError& e) { otherFailures.push_back(e.code); });
    runtime.GetTime().SetTimeScale(0); // the game pauses for the ad

    ad.Show();
    ASSERT_TRUE(network->Showing());
    EXPECT_EQ(network->Showing()->format, AdFormat::Interstitial);
    EXPECT_FALSE(ad.CanShow());
    EXPECT_FALSE(other.CanShow()) << "one full-screen ad at a time";
    // The refused show reports through the second ad's own handler on the next frame, and leaves
    // the ad on screen running.
    other.Show();
    Steps(1);
    EXPECT_EQ(otherFailures, std::vector<AdError::Code>{AdError::Code::AlreadyShowing});
    // One frame of the one-second ad has passed: 1 - 0.25 = 0.75. These values are exact in
    // binary, and the countdown runs although the time scale is zero.
    EXPECT_DOUBLE_EQ(network->Showing()->secondsRemaining, 0.75);
    // Three frames are now gone and 0.25 s is left, so the ad is still up. The fourth frame closes
    // it.
    Steps(2);
    EXPECT_EQ(closed, 0);
    Steps(1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(network->Showing());
    EXPECT_FALSE(ad.CanShow()) << "an ad shows once";

    std::vector<AdError::Code> failures;
    // Set only now, so the list holds just the failure of the second show. The closed count must
    // stay at one, as a show that never opened has nothing to close.
    ad.OnFailedToOpen([&](const AdError& e) { failures.push_back(e.code); });
    ad.Show();
    Steps(1);
    EXPECT_EQ(failures, std::vector<AdError::Code>{AdError::Code::AdUnavailable});
    EXPECT_EQ(closed, 1);
}

TEST_F(SimulatedAdNetworkTest, ARewardedAdPaysWhenItCompletesThenCloses) {
    SimulatedAdSettings settings = Instant();
    settings.rewardType = "coins";
    settings.rewardAmount = 5;
    Install(settings);
    Initialize();
    RewardedAd ad = LoadedRewarded();
    std::vector<std::string> events;
    ad.OnClosed([&] { events.push_back("closed"); });
    runtime.GetTime().SetTimeScale(0);
    ad.Show([&](const std::string& type, int amount) {
        events.push_back("reward " + type + " " + std::to_string(amount));
    });
    // Three frames are 0.75 s of the one-second ad, too early for a reward. The fourth completes
    // it.
    Steps(3);
    EXPECT_TRUE(events.empty());
    Steps(1);
    // Both events come within that one frame, and the reward has to be first: a game that resumes
    // on "closed" then already has the coins.
    EXPECT_EQ(events, (std::vector<std::string>{"reward coins 5", "closed"}));
}

TEST_F(SimulatedAdNetworkTest, ClosingARewardedAdEarlyPaysNothing) {
    Install();
    Initialize();
    RewardedAd ad = LoadedRewarded();
    std::vector<std::string> events;
    ad.OnClosed([&] { events.push_back("closed"); });
    ad.Show([&](const std::string&, int) { events.push_back("reward"); });
    // Half of the ad's second has run, so it is incomplete, but under these settings it can
    // already be closed.
    Steps(2);
    ASSERT_TRUE(network->Showing());
    EXPECT_TRUE(network->Showing()->closeAvailable);
    EXPECT_TRUE(network->CloseShowingAd());
    EXPECT_FALSE(network->Showing());
    EXPECT_TRUE(events.empty()) << "closed arrives on a later frame";
    // Two seconds, longer than the whole ad, so a reward still scheduled for its normal end would
    // have shown up by now.
    Steps(8);
    EXPECT_EQ(events, std::vector<std::string>{"closed"});
    EXPECT_FALSE(network->CloseShowingAd()) << "nothing left to close";
}

TEST_F(SimulatedAdNetworkTest, WithoutSkippingTheCloseButtonWaitsForTheEnd) {
    SimulatedAdSettings settings = Instant();
    settings.skippable = false;
    settings.closesByItself = false; // a window program: the player closes it
    Install(settings);
    Initialize();
    RewardedAd ad = LoadedRewarded();
    std::vector<std::string> events;
    ad.OnClosed([&] { events.push_back("closed"); });
    ad.Show([&](const std::string&, int) { events.push_back("reward"); });
    Steps(1);
    EXPECT_FALSE(network->Showing()->closeAvailable);
    // Returns false and must leave the ad running: the expectations below depend on it reaching
    // its end.
    EXPECT_FALSE(network->CloseShowingAd());
    // One frame and three more make the full second. The reward is paid at this point and does not
    // wait for the player to close the ad.
    Steps(3);
    EXPECT_EQ(events, std::vector<std::string>{"reward"});
    ASSERT_TRUE(network->Showing()) << "it waits for the player";
    EXPECT_TRUE(network->Showing()->closeAvailable);
    EXPECT_DOUBLE_EQ(network->Showing()->secondsRemaining, 0);
    // Another full second at zero remaining. The ad must neither close itself nor pay again, which
    // the final list of events confirms.
    Steps(4);
    EXPECT_TRUE(network->CloseShowingAd());
    Steps(1);
    EXPECT_EQ(events, (std::vector<std::string>{"reward", "closed"}));
}

TEST_F(SimulatedAdNetworkTest, AnInjectedShowErrorFailsToOpen) {
    Install();
    Initialize();
    InterstitialAd ad = LoadedInterstitial();
    // Changed on the live network after the load, so the ad itself is good and the failure comes
    // from showing it.
    network->Settings().injectShowError = true;
    int closed = 0;
    std::vector<AdError> failures;
    ad.OnClosed([&] { ++closed; });
    ad.OnFailedToOpen([&](const AdError& e) { failures.push_back(e); });
    ad.Show();
    EXPECT_FALSE(network->Showing());
    EXPECT_TRUE(failures.empty());
    // Six frames outlast the four an opened ad would need, so a late closed event or a second
    // failure would be caught.
    Steps(6);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].code, AdError::Code::ShowFailed);
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(ad.CanShow()) << "a failed ad is spent; the game loads another";
}

TEST_F(SimulatedAdNetworkTest, ADestroyedAdRefusesToShowAndEndsQuietly) {
    Install();
    Initialize();
    InterstitialAd ad = LoadedInterstitial();
    InterstitialAd copy = ad;
    std::vector<AdError> failures;
    // The handler is set through the copy while Destroy and Show go through the other handle. It
    // still fires, so handlers belong to the ad and not to the handle.
    copy.OnFailedToOpen([&](const AdError& e) { failures.push_back(e); });
    ad.Destroy();
    EXPECT_FALSE(ad.CanShow());
    EXPECT_FALSE(copy.CanShow()) << "copies name the same ad";
    ad.Show();
    Steps(1);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].code, AdError::Code::AdUnavailable);
    EXPECT_NE(failures[0].message.find("destroyed"), std::string::npos);

    // Destroyed while on screen: taken down with neither reward nor closed event.
    RewardedAd rewarded = LoadedRewarded();
    std::vector<std::string> events;
    // Reward and closed share one list, so a single emptiness check below covers both.
    rewarded.OnClosed([&] { events.push_back("closed"); });
    rewarded.Show([&](const std::string&, int) { events.push_back("reward"); });
    Steps(1);
    rewarded.Destroy();
    EXPECT_FALSE(network->Showing());
    // Two seconds, twice the ad's length, so neither its normal end nor a delayed event can still
    // be ahead.
    Steps(8);
    EXPECT_TRUE(events.empty());
}

TEST_F(SimulatedAdNetworkTest, AnAdOutlivingItsNetworkCannotBeShown) {
    Install();
    Initialize();
    InterstitialAd ad = LoadedInterstitial();
    Install(); // the old network is freed
    EXPECT_FALSE(ad.CanShow());
    // Starts capturing before the calls that are expected to log. With the network gone, the
    // failure is looked for in the log and not in a callback.
    LogCapture log;
    ad.Show();
    // Destroying the leftover handle must be harmless too, and not reach into the freed network.
    ad.Destroy();
    Steps(1);
    EXPECT_TRUE(log.Contains("gone", LogLevel::Error));

    // A handle that never came from a load. Showing it logs its own error, different from that of
    // a handle whose network has gone.
    InterstitialAd empty;
    empty.Show();
    EXPECT_FALSE(empty.CanShow());
    EXPECT_TRUE(log.Contains("empty ad handle", LogLevel::Error));
}

// Banner --------------------------------------------------------------------------------

TEST_F(SimulatedAdNetworkTest, ABannerIsCreatedLoadedAndDestroyed) {
    SimulatedAdSettings settings = Instant();
    settings.loadLatencySeconds = Frame;
    Install(settings);
    Initialize();
    int loaded = 0;
    std::vector<AdError::Code> failures;
    // These handlers are set on the network and not on a banner, so they stay in force through
    // each create and destroy below, and both results add up over the whole test.
    network->OnBannerLoaded([&] { ++loaded; });
    network->OnBannerFailedToLoad([&](const AdError& e) { failures.push_back(e.code); });

    network->LoadBanner();
    Steps(1);
    EXPECT_EQ(failures, std::vector<AdError::Code>{AdError::Code::InvalidRequest})
        << "no banner to load into";

    network->CreateBanner("banner-unit", BannerPosition::Bottom);
    EXPECT_TRUE(network->HasBanner());
    // Creating a banner only reserves it. It becomes visible when its load succeeds.
    EXPECT_FALSE(network->BannerVisible());
    network->LoadBanner();
    EXPECT_EQ(loaded, 0);
    Steps(1);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(network->BannerVisible());
    EXPECT_EQ(network->VisibleBannerPosition(), BannerPosition::Bottom);

    network->DestroyBanner();
    EXPECT_FALSE(network->HasBanner());
    EXPECT_FALSE(network->BannerVisible());
    // The position is an optional, empty while no banner is visible.
    EXPECT_FALSE(network->VisibleBannerPosition());

    // A load still under way when its banner goes is forgotten.
    network->CreateBanner("banner-unit", BannerPosition::Bottom);
    network->LoadBanner();
    network->DestroyBanner();
    Steps(4);
    EXPECT_EQ(loaded, 1);
    // The count is still one, from the load made without a banner: the dropped load reported
    // neither success nor failure.
    EXPECT_EQ(failures.size(), 1u);

    network->CreateBanner("", BannerPosition::Bottom);
    network->LoadBanner();
    // Creating over an existing banner replaces it and drops its pending load. Had that load still
    // answered, the list would hold a second InvalidRequest before the NoFill.
    network->CreateBanner("banner-unit", BannerPosition::Top);
    network->Settings().fillRate = 0;
    network->LoadBanner();
    Steps(4);
    EXPECT_EQ(failures,
              (std::vector<AdError::Code>{AdError::Code::InvalidRequest, AdError::Code::NoFill}))
        << "the empty unit's banner was replaced before its answer came";
    EXPECT_FALSE(network->BannerVisible());
}

TEST_F(SimulatedAdNetworkTest, AnEmptyBannerUnitFailsItsLoad) {
    Install();
    Initialize();
    std::vector<AdError> failures;
    network->OnBannerFailedToLoad([&](const AdError& e) { failures.push_back(e); });
    // The banner stays in place this time, so its failure is delivered. Creating it with an empty
    // unit is accepted, and the error comes from the load.
    network->CreateBanner("", BannerPosition::Bottom);
    network->LoadBanner();
    Steps(1);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].code, AdError::Code::InvalidRequest);
    EXPECT_NE(failures[0].message.find("empty"), std::string::npos) << failures[0].message;
    EXPECT_FALSE(network->BannerVisible());
}

// Delivery ------------------------------------------------------------------------------

TEST_F(SimulatedAdNetworkTest, NoCallbackRunsInsideTheCallThatAsked) {
    SimulatedAdSettings settings = Instant();
    settings.consentRequired = true;
    Install(settings);
    bool inCall = false;
    std::vector<std::string> ranInside;
    std::vector<std::string> ran;
    // Files each callback by whether it ran during the request or afterwards. The flag is read
    // when the callback runs, so one note function serves all requests.
    auto note = [&](std::string what) { (inCall ? ranInside : ran).push_back(std::move(what)); };
    // Makes the request with the flag raised, lowers it and steps one frame, after which the
    // newest note must be the expected one. The emptiness test comes first because back() on an
    // empty vector is undefined.
    auto ask = [&](const char* what, auto&& call) {
        inCall = true;
        call();
        inCall = false;
        Steps(1);
        EXPECT_FALSE(ran.empty() || ran.back() != what) << what << " did not answer";
    };

    ask("consent update",
        [&] { network->RequestConsentUpdate([&](auto) { note("consent update"); }); });
    ask("consent form",
        [&] { network->ShowConsentFormIfRequired([&](auto) { note("consent form"); }); });
    // Has to precede the loads, which would otherwise be refused as not initialised and leave the
    // handles empty.
    ask("initialise", [&] { network->Initialize([&] { note("initialise"); }); });
    InterstitialAd interstitial;
    ask("interstitial load", [&] {
        network->LoadInterstitial("unit", [&](InterstitialAd ad, auto) {
            interstitial = ad;
            note("interstitial load");
        });
    });
    ask("refused load",
        [&] { network->LoadRewarded("", [&](RewardedAd, auto) { note("refused load"); }); });
    RewardedAd rewarded;
    ask("rewarded load", [&] {
        network->LoadRewarded("unit", [&](RewardedAd ad, auto) {
            rewarded = ad;
            note("rewarded load");
        });
    });
    network->OnBannerLoaded([&] { note("banner load"); });
    network->CreateBanner("unit", BannerPosition::Bottom);
    ask("banner load", [&] { network->LoadBanner(); });
    interstitial.OnClosed([&] { note("close"); });
    // Shown outside ask, since opening gives no note. It only puts an ad on screen for the close
    // request to act on.
    interstitial.Show();
    ask("close", [&] { network->CloseShowingAd(); });
    // A destroyed ad cannot open, which is a simple way to get a failed-to-open callback.
    rewarded.Destroy();
    rewarded.OnFailedToOpen([&](const AdError&) { note("failed to open"); });
    ask("failed to open", [&] { rewarded.Show([&](const std::string&, int) {}); });

    // The streamed message is evaluated only when the expectation fails, and then the list has a
    // first element to read.
    EXPECT_TRUE(ranInside.empty()) << ranInside.front() << " ran inside its call";
    // One note for each of the nine ask calls, so none of them was answered twice.
    EXPECT_EQ(ran.size(), 9u);
}

TEST_F(SimulatedAdNetworkTest, ALoadRetriedFromItsFailureIsAnsweredOnTheNextFrame) {
    // The game reloads after every failure; with no fill and no latency that must not spin
    // within one frame.
    SimulatedAdSettings settings = Instant();
    settings.fillRate = 0;
    Install(settings);
    Initialize();
    int attempts = 0;
    // A std::function, because the lambda has to call itself by name from inside the callback. It
    // is captured by reference and so must stay alive while frames are stepped.
    std::function<void()> load = [&] {
        network->LoadRewarded("unit", [&](RewardedAd, std::optional<AdError>) {
            // The limit ends the chain if retries were answered within the same frame: the test
            // would then fail with 100 attempts and not hang.
            if (++attempts < 100)
                load();
        });
    };
    load();
    Steps(3);
    // One attempt for each frame stepped. The retry made during the third frame is still waiting.
    EXPECT_EQ(attempts, 3);
}

} // namespace
} // namespace engine

/*
 * Checks the on-screen side of simulated ads: the full-screen panel with its countdown and close
 * button, and the banner strip. Each test installs a network and a view in one runtime, starts ads
 * or banners through the network, steps frames, and then reads the view's objects. Presses go
 * through the runtime's pointer input, where a recording receiver stands in for the game, so a
 * test can tell whether the ad or the game got a press. The view follows the network's state as
 * frames are stepped, so a step belongs between a change and the check of it.
 */
#include "engine/ads/SimulatedAdView.h"

#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/input/PointerInput.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
namespace {

// Quarter-second frames keep real time exact.
constexpr float Frame = 0.25f;
// The middle of the 540 by 960 screen that the fixture sets.
constexpr Vector2 ScreenCentre{270, 480};

using testing::GameInput;

/// A network that is not the simulated one: it never serves anything.
class SilentAdNetwork final : public AdNetwork {
public:
    // The callbacks are dropped, so no request made to this network is ever answered.
    void RequestConsentUpdate(ConsentCallback) override {}
    bool ConsentFormRequired() const override { return false; }
    void ShowConsentFormIfRequired(ConsentCallback) override {}
    bool CanRequestAds() const override { return true; }
    void Initialize(std::function<void()>) override {}
    bool Initialized() const override { return true; }
    void LoadInterstitial(std::string_view, InterstitialLoadCallback) override {}
    void LoadRewarded(std::string_view, RewardedLoadCallback) override {}
    void CreateBanner(std::string_view, BannerPosition) override {}
    void LoadBanner() override {}
    void DestroyBanner() override {}
    // Claims a visible banner on purpose: the view must draw no strip even so, because this banner
    // is not a simulated one.
    bool HasBanner() const override { return true; }
    bool BannerVisible() const override { return true; }

protected:
    bool CanShowAd(const FullScreenAd&) const override { return false; }
    void ShowAd(const FullScreenAd&, AdRewardCallback) override {}
    void DestroyAd(const FullScreenAd&) override {}
};

class SimulatedAdViewTest : public ::testing::Test {
protected:
    // The screen size is global, so the destructor puts the default back for the tests that run
    // after this one.
    SimulatedAdViewTest() { Screen::SetSize(540, 960); }
    ~SimulatedAdViewTest() override {
        // The receiver is declared after the runtime and so is destroyed before it. Taking it out
        // here keeps the runtime from holding a pointer to a dead object.
        runtime.Pointer().RemoveReceiver(&game);
        Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
    }

    /// Installs the network, then the view and, after its canvas, the game's input.
    void Start(SimulatedAdSettings settings) {
        // Overrides whatever the caller chose, so the show helpers can count on a loaded ad after
        // one step.
        settings.loadLatencySeconds = 0;
        auto owned = std::make_unique<SimulatedAdNetwork>(settings);
        network = owned.get();
        runtime.SetAdNetwork(std::move(owned));
        view = CreateObject("Ads")->AddComponent<SimulatedAdView>();
        runtime.Pointer().AddReceiver(&game, 10);
        // Loads are refused until this has completed, which takes the step below.
        network->Initialize({});
        Steps(1);
        ASSERT_TRUE(network->Initialized());
    }
    /// Ads that run three seconds and wait for the player once done.
    static SimulatedAdSettings Settings(bool skippable) {
        // Three seconds are twelve frames, the number the tests count against.
        SimulatedAdSettings settings;
        settings.interstitialSeconds = 3;
        settings.rewardedSeconds = 3;
        settings.skippable = skippable;
        settings.closesByItself = false;
        return settings;
    }

    void Steps(int frames) {
        for (int i = 0; i < frames; ++i)
            runtime.Step(Frame);
    }
    // Press and release fall on separate frames, so a tap uses two frames, half a second of a
    // running ad, and gives a receiver two events.
    void Tap(Vector2 pixels) {
        runtime.Pointer().Push({PointerPhase::Down, pixels, 0});
        Steps(1);
        runtime.Pointer().Push({PointerPhase::Up, pixels, 0});
        Steps(1);
    }
    // Reads the button's layout, which the tests also use while the button is still hidden.
    Vector2 CloseCentre() const {
        return view->CloseButton()->Owner().GetComponent<RectTransform>()->ScreenRect().Center();
    }

    InterstitialAd ShowInterstitial() {
        InterstitialAd loaded;
        network->LoadInterstitial("interstitial-unit",
                                  [&](InterstitialAd ad, auto) { loaded = ad; });
        Steps(1);
        EXPECT_TRUE(loaded.CanShow());
        // Counts in a member and not in a local, because the ad closes long after this function
        // has returned.
        loaded.OnClosed([this] { ++closed; });
        // Returns without stepping, so the caller has to step a frame before it looks at the
        // panel.
        loaded.Show();
        return loaded;
    }
    RewardedAd ShowRewarded() {
        RewardedAd loaded;
        network->LoadRewarded("rewarded-unit", [&](RewardedAd ad, auto) { loaded = ad; });
        Steps(1);
        EXPECT_TRUE(loaded.CanShow());
        loaded.OnClosed([this] { ++closed; });
        // Adds up amounts, not calls. With the default reward, one payment makes this 1.
        loaded.Show([this](const std::string&, int amount) { rewarded += amount; });
        return loaded;
    }

    // These look at the whole chain of parents: an active child under an inactive parent counts as
    // hidden.
    bool PanelShown() const { return view->Panel()->ActiveInHierarchy(); }
    bool CloseShown() const { return view->CloseButton()->Owner().ActiveInHierarchy(); }
    bool CountdownShown() const { return view->Countdown()->Owner().ActiveInHierarchy(); }
    bool BannerShown() const { return view->Banner()->ActiveInHierarchy(); }

    Runtime runtime;
    GameInput game;
    SimulatedAdNetwork* network = nullptr;
    SimulatedAdView* view = nullptr;
    int closed = 0;
    int rewarded = 0;
};

TEST_F(SimulatedAdViewTest, WithoutAnAdNothingShowsAndPressesReachTheGame) {
    Start(Settings(true));
    ASSERT_NE(view->GetCanvas(), nullptr);
    // The canvas stays enabled with no ad on it, so it must let presses through by having nothing
    // to hit.
    EXPECT_TRUE(view->GetCanvas()->IsActiveAndEnabled());
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(BannerShown());
    EXPECT_EQ(view->GetCanvas()->Raycast(ScreenCentre), nullptr);
    Tap(ScreenCentre);
    // The press and the release of one tap.
    EXPECT_EQ(game.events.size(), 2u);
}

TEST_F(SimulatedAdViewTest, TheCanvasIsDrawnOverEveryOtherCanvas) {
    Start(Settings(true));
    SceneObject* menu = CreateObject("Menu");
    menu->AddComponent<RectTransform>();
    menu->AddComponent<Canvas>()->SetSortOrder(100);
    // The last canvas in draw order ends up on top. The view has to be last even against a canvas
    // with a high sort order that was added after it.
    const std::vector<Canvas*> order = Canvas::LiveInDrawOrder();
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.back(), view->GetCanvas());
}

TEST_F(SimulatedAdViewTest, CountdownShowsWholeSecondsOfRealTimeAtAnyTimeScale) {
    // After n frames of a quarter second from the show: the text, or "" once hidden.
    const struct {
        int frames;
        const char* text;
    } steps[] = {{1, "3"}, {3, "3"}, {4, "2"}, {5, "2"}, {8, "1"}, {11, "1"}, {12, ""}};
    // The text is the remaining time rounded up: 2.75 s after one frame reads "3", exactly 2 s
    // after four reads "2", and 0.25 s after eleven reads "1". At twelve frames nothing is left
    // and the close button takes over. Scale 0 must give the same table.
    for (const float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE("time scale " + std::to_string(timeScale));
        Start(Settings(false));
        runtime.GetTime().SetTimeScale(timeScale);
        ShowInterstitial();
        int stepped = 0;
        for (const auto& step : steps) {
            // The table counts frames from the show, so only the difference is stepped: from 5 to
            // 8 is three frames.
            Steps(step.frames - stepped);
            stepped = step.frames;
            ASSERT_TRUE(PanelShown()) << step.frames;
            EXPECT_EQ(view->Title()->String(), "Advertisement");
            // Tests the first character, so an empty text marks the row where the countdown is
            // hidden.
            if (*step.text) {
                EXPECT_TRUE(CountdownShown()) << step.frames;
                EXPECT_EQ(view->Countdown()->String(), step.text) << step.frames;
                EXPECT_FALSE(CloseShown()) << step.frames << ": close waits for the end";
            } else {
                EXPECT_FALSE(CountdownShown()) << step.frames;
                EXPECT_TRUE(CloseShown()) << step.frames;
            }
        }
        // These ads do not close by themselves. Ending this one, then removing the view and the
        // receiver, lets the next pass of the loop call Start without leaving two of each.
        network->CloseShowingAd();
        Steps(2);
        DestroyNow(&view->Owner());
        runtime.Pointer().RemoveReceiver(&game);
    }
}

TEST_F(SimulatedAdViewTest, ThePanelTakesEveryPressAndTheCloseButtonAppearsOnlyWhenAvailable) {
    Start(Settings(false));
    ShowInterstitial();
    Steps(1);
    ASSERT_TRUE(PanelShown());
    ASSERT_FALSE(CloseShown());

    // Where the close button will be, and the middle of the screen: both only the panel.
    const Vector2 closeAt = CloseCentre();
    Tap(closeAt);
    Tap(ScreenCentre);
    EXPECT_TRUE(game.events.empty()) << "the game under the ad saw a press";
    EXPECT_TRUE(network->Showing()) << "a press before the close button closed the ad";

    // One frame, two taps of two frames each and these ten make 15 frames, or 3.75 s, past the end
    // of the three-second ad.
    Steps(10);
    ASSERT_TRUE(CloseShown());
    // The button has not moved, so the early tap really was on its place and was refused for being
    // too soon.
    EXPECT_EQ(CloseCentre(), closeAt);
    Tap(closeAt);
    EXPECT_FALSE(network->Showing());
    Steps(1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(PanelShown());
    // The tap that closed the ad must not reach the game either, not even its release.
    EXPECT_TRUE(game.events.empty());

    // With the ad gone the same place belongs to the game again.
    Tap(closeAt);
    EXPECT_EQ(game.events.size(), 2u);
}

TEST_F(SimulatedAdViewTest, ARewardedAdClosedEarlyPaysNothing) {
    Start(Settings(true));
    ShowRewarded();
    Steps(1);
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(view->Title()->String(), "Rewarded advertisement");
    ASSERT_TRUE(CloseShown()) << "a skippable ad can be closed at once";
    Tap(CloseCentre());
    // Five seconds, beyond the ad's full three, so a reward that was only delayed would be counted
    // by now.
    Steps(20);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(rewarded, 0);
    EXPECT_FALSE(PanelShown());
}

TEST_F(SimulatedAdViewTest, ARewardedAdWatchedToTheEndPaysThenCloses) {
    Start(Settings(false));
    ShowRewarded();
    // Twelve frames are exactly the three seconds. The reward is already paid while the ad still
    // waits to be closed.
    Steps(12);
    EXPECT_EQ(rewarded, 1);
    ASSERT_TRUE(CloseShown());
    Tap(CloseCentre());
    EXPECT_EQ(closed, 1);
    // Closing after the end must not pay a second time.
    EXPECT_EQ(rewarded, 1);
}

TEST_F(SimulatedAdViewTest, TheBannerStripFollowsTheBannerOnItsEdge) {
    const struct {
        // The strip is 80 pixels high, so at the bottom edge it starts at 960 - 80 = 880.
        BannerPosition position;
        float top; // pixels from the top of the 960-pixel screen
    } cases[] = {{BannerPosition::Bottom, 960 - 80}, {BannerPosition::Top, 0}};
    // One view serves both positions, so the strip also has to move when a banner is created on
    // the other edge.
    Start(Settings(true));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position == BannerPosition::Top ? "top" : "bottom");
        network->CreateBanner("banner-unit", c.position);
        Steps(1);
        EXPECT_FALSE(BannerShown()) << "before it has loaded";
        network->LoadBanner();
        // The first frame answers the load, and the second leaves the view room to pick up the
        // change.
        Steps(2);
        ASSERT_TRUE(BannerShown());
        const Rect strip = view->Banner()->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_FLOAT_EQ(strip.x, 0);
        EXPECT_FLOAT_EQ(strip.width, 540);
        EXPECT_FLOAT_EQ(strip.y, c.top);
        EXPECT_FLOAT_EQ(strip.height, 80);
        network->DestroyBanner();
        Steps(1);
        EXPECT_FALSE(BannerShown());
    }
}

TEST_F(SimulatedAdViewTest, ADisabledViewShowsNothing) {
    Start(Settings(true));
    ShowInterstitial();
    Steps(1);
    view->SetEnabled(false);
    const std::vector<Canvas*> live = Canvas::LiveInDrawOrder();
    // Disabling the view takes its canvas out of the live list altogether, so there is nothing
    // left to draw.
    EXPECT_EQ(std::count(live.begin(), live.end(), view->GetCanvas()), 0);
    // The ad went on in the network meanwhile and only about half a second of its three has
    // passed, so the panel has to come back.
    view->SetEnabled(true);
    Steps(1);
    EXPECT_TRUE(view->GetCanvas()->IsActiveAndEnabled());
    EXPECT_TRUE(PanelShown());
}

TEST_F(SimulatedAdViewTest, WithAnotherNetworkNothingShows) {
    Start(Settings(true));
    network->CreateBanner("banner-unit", BannerPosition::Bottom);
    network->LoadBanner();
    // Steps a frame for its own load, which answers the banner's load as well.
    ShowInterstitial();
    Steps(1);
    ASSERT_TRUE(PanelShown());
    ASSERT_TRUE(BannerShown());

    runtime.SetAdNetwork(std::make_unique<SilentAdNetwork>());
    // The replaced network belonged to the runtime, so the fixture's pointer must not be used any
    // more.
    network = nullptr;
    Steps(1);
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(BannerShown()) << "another network draws its own banner";
    // The ad was still on screen when the networks changed. Its panel must not linger and swallow
    // presses.
    Tap(ScreenCentre);
    EXPECT_EQ(game.events.size(), 2u);
}

} // namespace
} // namespace engine

/*
 * These tests run the real game in a window with simulated ads and judge captured frames by
 * counting pixels near known colours. SetUp starts the game and adds the view that draws the ads;
 * Play then advances time and returns the last frame. The tests find the upgrade panel and the
 * coin offer through the main manager and take their screen rectangles to know where to look. The
 * game state is checked beside the pixels, so a failure shows which of the two is off.
 */
#include "WindowFixture.h"

#include "ads/AdsManager.h"
#include "content/GameScenes.h"
#include "core/MainManager.h"
#include "data/CurrencyManager.h"
#include "engine/ads/SimulatedAdView.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/UpgradeButton.h"
#include "game/economy/UpgradePanel.h"
#include "ui/CoinRewarded.h"

#include <gtest/gtest.h>

#include <cmath>

namespace app {
namespace {

using Kel::Managers::MainManager;

// The colours of the offers, the banner and the full-screen ad as drawn. If the drawing changes,
// these have to change with it.
const engine::Color Offer{0.95f, 0.5f, 0.16f, 1.0f};
const engine::Color BannerColour{0.86f, 0.87f, 0.9f, 1.0f};
const engine::Color AdPanel{0.05f, 0.06f, 0.09f, 1.0f};

/// The real game in a window with the banner switched on and the simulated ads drawn.
class AdsScreenshotTest : public testing::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be asked for here before the window is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Set before the scenes are registered and started with this content.
        game.ads.Banner = true;
        content::RegisterGameScenes(runtime.Scenes(), game);
        content::StartGame(runtime.Scenes());
        engine::CreateObject("Simulated Ads")->AddComponent<engine::SimulatedAdView>();
    }

    // Runs seconds / frame frames, the last of them through StepAndCapture: 3 s at 1/60 are 179
    // plain steps and one captured. Rounding keeps a quotient just under 180 from losing a frame.
    // Long waits pass a coarser frame to need fewer steps.
    FrameImage Play(float seconds, float frame = 1.0f / 60.0f) {
        const int frames = static_cast<int>(std::lround(seconds / frame));
        for (int i = 1; i < frames; ++i)
            runtime.Step(frame);
        return StepAndCapture();
    }

    // Counts whole pixels, with the right and bottom edges left out. The rectangle is not clipped,
    // so it must lie within the image.
    static int CountNear(const FrameImage& image, const engine::Rect& rect, engine::Color colour) {
        int count = 0;
        for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y)
            for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x)
                count += testing::Near(image.At(x, y), colour, 24) ? 1 : 0;
        return count;
    }
    // The object must have a RectTransform; there is no check for a missing one.
    static engine::Rect RectOf(const engine::SceneObject& object) {
        return object.GetComponent<engine::RectTransform>()->ScreenRect();
    }

    // Loaded as the fixture is constructed, so it is there when SetUp switches the banner on.
    content::GameContent game = content::LoadGameContent();
};

// Before the first press, with no money: a free tag on every upgrade and the coin offer under
// the row, once the rewarded ad has loaded; the banner along the bottom from 20 s on.
TEST_F(AdsScreenshotTest, TheOffersShowOnceAnAdIsReadyAndTheBannerAlongTheBottom) {
    const FrameImage shop = Play(3.0f);
    const auto* upgrades = MainManager::Instance()->UpgradePanel.Get();
    ASSERT_NE(upgrades, nullptr);
    ASSERT_TRUE(upgrades->Owner().ActiveInHierarchy());
    const CoinRewarded* offer = upgrades->Owner().GetComponentInChildren<CoinRewarded>();
    ASSERT_NE(offer, nullptr);
    EXPECT_FLOAT_EQ(offer->CanvasGroup->Alpha(), 1.0f);
    const engine::Rect offerRect = RectOf(offer->Owner());
    // Two fifths of the area are enough, which leaves room for other things drawn on the offer.
    EXPECT_GT(CountNear(shop, offerRect, Offer), offerRect.width * offerRect.height * 0.4f)
        << "the coin offer is drawn";
    const engine::Rect row = RectOf(upgrades->Owner());
    // Screen y grows downwards, so the offer's top may not lie above the row's bottom edge.
    EXPECT_GE(offerRect.y, row.y + row.height) << "under the row";
    for (const auto& button : upgrades->upgradeButtons) {
        ASSERT_TRUE(button->rewardedObject->ActiveInHierarchy()) << button->item->name;
        EXPECT_GT(CountNear(shop, RectOf(*button->rewardedObject), Offer), 200)
            << button->item->name << "'s free tag";
    }
    // A strip 40 pixels high across the full width of the window.
    const engine::Rect bottom{0, Height - 40.0f, static_cast<float>(Width), 40};
    EXPECT_LT(CountNear(shop, bottom, BannerColour), 100) << "no banner yet";

    // Together with the first 3 s this makes about 23 s, past the 20 s at which the banner loads.
    // It then has to fill more than half of the strip.
    const FrameImage later = Play(20.0f, 0.25f);
    EXPECT_GT(CountNear(later, bottom, BannerColour), Width * 40 / 2) << "the banner";
}

// A press on the coin offer shows the rewarded ad over everything; once it has run, the money
// is paid.
TEST_F(AdsScreenshotTest, TheCoinOfferShowsTheRewardedAdAndPaysWhenItHasRun) {
    Play(3.0f);
    const auto* upgrades = MainManager::Instance()->UpgradePanel.Get();
    ASSERT_NE(upgrades, nullptr);
    const CoinRewarded* offer = upgrades->Owner().GetComponentInChildren<CoinRewarded>();
    ASSERT_NE(offer, nullptr);
    // Read from the layout after the offer has appeared, so the tap follows it if it moves.
    const engine::Vector2 tap = RectOf(offer->Owner()).Center();
    // Press and release are both queued before the next frame, which makes a short tap.
    runtime.Pointer().Push({engine::PointerPhase::Down, tap, 0});
    runtime.Pointer().Push({engine::PointerPhase::Up, tap, 0});
    const FrameImage watching = Play(0.1f);
    // A point near the left edge at mid-height, away from the offer, so its colour speaks for an
    // ad over the whole screen.
    EXPECT_TRUE(testing::Near(watching.At(8, Height / 2), AdPanel, 8))
        << "the ad covers the screen";
    EXPECT_TRUE(upgrades->Owner().ActiveInHierarchy()) << "the press did not start the level";

    // Has to last longer than the rewarded ad, which pays only once it has run to its end.
    Play(16.0f, 0.25f);
    const auto& money = MainManager::Instance()->CurrencyManager()->currencies.at(0);
    // The game began with no money, so the balance must equal the reward exactly; a second payment
    // would show.
    EXPECT_EQ(money.currencyAmount, offer->RewardedValue);
}

} // namespace
} // namespace app

/*
 * Tests the shop button that sells an upgrade level for money or grants one for a watched rewarded
 * ad, and the saving behind it. Most tests build a shop, store a level and money, create a button
 * from an upgrade recipe and then press it or fire events, comparing texts, alpha, money and
 * preferences. The ad tests add a simulated network and advance frames so that ads load, play and
 * close. The last test runs the shop in a child process, kills it between or during purchases and
 * reopens the save file to see that level, price and money still agree.
 */
#include "game/economy/UpgradeButton.h"

#include "UpgradeShop.h"
#include "ads/AdsManager.h"
#include "core/Callback.h"
#include "core/EventManager.h"
#include "core/EventRunner.h"
#include "core/KelBehaviour.h"
#include "core/Preferences.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/scene/SceneObject.h"
#include "game/economy/UpgradePanel.h"
#include "tests/ads/AdsScene.h"
#include "tests/engine/prefs/ReadReport.h"
#include "tests/engine/prefs/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

namespace Kel::GameMechanics::IncrementalIdle {
namespace {

using Testing::MakeUpgrade;
using Testing::UpgradeRecipe;

class UpgradeButtonTest : public ::testing::Test {
protected:
    // The item loads its saved level and price first, then the button shows them. A test that
    // wants a stored level or a certain amount of money therefore sets it before calling this.
    UpgradeButton* Button(UpgradeRecipe recipe = {}) {
        auto item = MakeUpgrade(recipe);
        item->Initialize();
        UpgradeButton* button = shop.MakeButton(item);
        button->Initialize();
        return button;
    }
    float Alpha(const UpgradeButton& button) const { return button.group->Alpha(); }
    // Builds a callback for the same method and object and counts its equals on the bus, so
    // registrations of other buttons are not counted.
    std::size_t Registrations(EventTypes type, UpgradeButton& button) const {
        const auto& callbacks = shop.main->EventManager()->Callbacks(type);
        const auto mine = Managers::Events::Callback::Of<&UpgradeButton::UpdateButton>(button);
        return static_cast<std::size_t>(std::count(callbacks.begin(), callbacks.end(), mine));
    }

    Testing::UpgradeShop shop;
};

struct ShownCase {
    const char* name;
    float price;
    std::int32_t money;
    std::int32_t level;
    const char* priceText;
    bool greyed;
};

// GoogleTest finds this by argument type and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const ShownCase& c, std::ostream* out) {
    *out << c.name;
}

class UpgradeButtonShownTest : public UpgradeButtonTest,
                               public ::testing::WithParamInterface<ShownCase> {};

TEST_P(UpgradeButtonShownTest, ShowsLevelAndPriceAndGreysWhatCannotBeAfforded) {
    const ShownCase& c = GetParam();
    Data::Preferences().SetInt("Damagelvl", c.level);
    shop.SetMoney(c.money);
    UpgradeRecipe recipe;
    recipe.startPrice = c.price;
    UpgradeButton* button = Button(recipe);
    EXPECT_EQ(button->level->String(), std::to_string(c.level));
    EXPECT_EQ(button->price->String(), c.priceText);
    // At the last level there is nothing left to buy, so the button reads Max and is not greyed
    // even with no money.
    EXPECT_EQ(button->Unaffordable(), c.greyed);
    EXPECT_FLOAT_EQ(Alpha(*button), c.greyed ? button->inactiveAlpha : 1.0f);
}

const ShownCase ShownCases[] = {
    {"Affordable", 100.0f, 100, 0, "100", false},
    {"ShortOfMoney", 100.0f, 99, 2, "100", true},
    // The purchase compares the whole price: 99 cannot buy at 99.9, so the button says so.
    {"AFractionalPriceShowsTruncatedAndComparesWhole", 99.9f, 99, 0, "99", true},
    {"AtTheLastLevel", 100.0f, 0, 5, "Max", false},
};

// The case name becomes part of the test name, so it may hold only letters, digits and underscores
// and has to be unique in the suite.
INSTANTIATE_TEST_SUITE_P(Cases, UpgradeButtonShownTest, ::testing::ValuesIn(ShownCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The buttons start again with every level; each follows its events once, not once per level.
TEST_F(UpgradeButtonTest, StartingAgainAtEveryLevelLeavesOneRegistrationPerEvent) {
    // Button() has already started it once, so the loop brings it to five starts, and each event
    // must still hold one registration.
    UpgradeButton* button = Button();
    for (int level = 0; level < 4; ++level)
        button->Initialize();
    EXPECT_EQ(Registrations(EventTypes::LevelLoaded, *button), 1u);
    EXPECT_EQ(Registrations(EventTypes::CurrencySpent, *button), 1u);
}

TEST_F(UpgradeButtonTest, APurchaseShowsTheNewLevelAndPunchesAndTheOtherButtonsSeeTheMoney) {
    // 150 pays for the damage level at 100 and leaves 50. The income upgrade at 60 is within reach
    // before the purchase and out of reach after it.
    shop.SetMoney(150);
    UpgradeButton* damage = Button();
    UpgradeRecipe income;
    income.name = "Income";
    income.startPrice = 60.0f;
    UpgradeButton* other = Button(income);
    EXPECT_FALSE(other->Unaffordable());

    damage->Upgrade();
    EXPECT_EQ(shop.Money(), 50);
    EXPECT_EQ(damage->level->String(), "1");
    EXPECT_EQ(damage->price->String(), "125");
    EXPECT_TRUE(damage->punchTween.IsActive());
    EXPECT_TRUE(other->Unaffordable()) << "refreshed by CurrencySpent";
    EXPECT_FLOAT_EQ(Alpha(*other), other->inactiveAlpha);

    // Money earned does not refresh; the next level load does.
    Managers::Events::EventRunner::EarnCurrency(0, 100, false);
    // Unaffordable() compares with the money of the moment, 50 + 100 = 150, while the alpha keeps
    // what the last refresh drew. The two disagree until the level load below.
    EXPECT_FALSE(other->Unaffordable());
    EXPECT_FLOAT_EQ(Alpha(*other), other->inactiveAlpha);
    shop.main->EventManager()->InvokeEvent(EventTypes::LevelLoaded);
    EXPECT_FLOAT_EQ(Alpha(*other), 1.0f);

    // No frame has run since the first purchase, so this punch begins on top of the earlier one.
    damage->Upgrade(); // 150 left, price 125
    EXPECT_EQ(damage->level->String(), "2");
    // Half a second of frames outlasts the punch. The scale has to end at exactly one, or repeated
    // purchases would leave the button a little larger or smaller each time.
    for (int frame = 0; frame < 10; ++frame)
        shop.Step(0.05f);
    EXPECT_FALSE(damage->punchTween.IsActive());
    EXPECT_EQ(damage->GetTransform().LocalScale(), engine::Vector3::One());
}

TEST_F(UpgradeButtonTest, APressThatCannotBuyChangesNothing) {
    shop.SetMoney(99);
    UpgradeButton* button = Button();
    button->Upgrade();
    EXPECT_EQ(shop.Money(), 99);
    EXPECT_EQ(button->level->String(), "0");
    EXPECT_FALSE(button->punchTween.IsActive());
}

// Without an ads manager there is no rewarded ad to watch, so the free level is not offered.
TEST_F(UpgradeButtonTest, TheRewardedOfferStaysHiddenWithoutAnAdsManager) {
    shop.SetMoney(0);
    UpgradeButton* button = Button();
    engine::SceneObject* offer = engine::CreateObject("Free", &button->Owner().GetTransform());
    button->rewardedObject = offer;
    // Button() ran its start before the offer object was assigned, so the button is set up again
    // to decide whether the offer shows.
    button->SetupUI();
    EXPECT_TRUE(button->Unaffordable());
    EXPECT_FALSE(offer->ActiveSelf());
}

// The shop with the ads manager on the simulated network, started.
class RewardedUpgradeTest : public UpgradeButtonTest {
protected:
    void Start(engine::SimulatedAdSettings settings = Kel::Testing::QuickAds()) {
        auto owned = std::make_unique<engine::SimulatedAdNetwork>(settings);
        // The runtime takes ownership of the network; this pointer is kept so that tests can close
        // ads and change the fill rate.
        network = owned.get();
        shop.runtime.SetAdNetwork(std::move(owned));
        ads = Kel::Testing::AddAdsManager(*shop.main);
        // Two seconds of frames let the ads manager start and the first ad load.
        for (int frame = 0; frame < 8; ++frame)
            shop.Step(0.25f);
    }
    /// A button with its free offer under it.
    UpgradeButton* OfferedButton(UpgradeRecipe recipe = {}) {
        UpgradeButton* button = Button(recipe);
        button->rewardedObject = engine::CreateObject("Free", &button->Owner().GetTransform());
        button->SetupUI();
        return button;
    }
    static bool Offered(const UpgradeButton& button) { return button.rewardedObject->ActiveSelf(); }

    engine::SimulatedAdNetwork* network = nullptr;
    ::AdsManager* ads = nullptr;
};

struct OfferCase {
    const char* name;
    std::int32_t money;
    std::int32_t level;
    bool adLoads;
    bool offered;
};

void PrintTo(const OfferCase& c, std::ostream* out) {
    *out << c.name;
}

class RewardedOfferTest : public RewardedUpgradeTest,
                          public ::testing::WithParamInterface<OfferCase> {};

TEST_P(RewardedOfferTest, TheFreeLevelIsOfferedWhenItCannotBeBoughtAndAnAdIsReady) {
    const OfferCase& c = GetParam();
    engine::SimulatedAdSettings settings = Kel::Testing::QuickAds();
    // A fill rate of 1 answers each request with an ad and 0 answers none. It is set before the
    // start because the first ad is requested during it.
    settings.fillRate = c.adLoads ? 1.0 : 0.0;
    Start(settings);
    Data::Preferences().SetInt("Damagelvl", c.level);
    shop.SetMoney(c.money);
    EXPECT_EQ(Offered(*OfferedButton()), c.offered);
}

// The first case meets all the conditions and each other case breaks one: no ad has loaded, 100 is
// enough for the price, or level 5 leaves nothing to gain.
INSTANTIATE_TEST_SUITE_P(Cases, RewardedOfferTest,
                         ::testing::Values(OfferCase{"ShortOfMoney", 99, 0, true, true},
                                           OfferCase{"NoAdReady", 99, 0, false, false},
                                           OfferCase{"Affordable", 100, 0, true, false},
                                           OfferCase{"AtTheLastLevel", 0, 5, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardedUpgradeTest, TheOfferFollowsTheAdsReadinessFrameByFrame) {
    Start();
    shop.SetMoney(0);
    UpgradeButton* button = OfferedButton();
    ASSERT_TRUE(Offered(*button));
    ASSERT_TRUE(ads->ShowRewardAd({})); // taken by another offer
    // No event reaches the button here and nothing is bought, so one frame is all it has to notice
    // that the ad is taken.
    shop.Step(0.02f);
    EXPECT_FALSE(Offered(*button)) << "no ad to watch while one is on screen";
    for (int frame = 0; frame < 8; ++frame)
        shop.Step(0.25f);
    EXPECT_TRUE(Offered(*button)) << "the next ad has loaded";
}

TEST_F(RewardedUpgradeTest, AWatchedAdGainsTheLevelForFreeAndPunches) {
    Start();
    shop.SetMoney(40);
    UpgradeButton* button = OfferedButton();
    // The click only starts the ad. The level arrives with the reward, within the 1.25 s of frames
    // below.
    button->RewardedClick();
    EXPECT_EQ(button->item->currentLevel, 0) << "not before the reward";
    for (int frame = 0; frame < 5; ++frame)
        shop.Step(0.25f);
    EXPECT_EQ(button->item->currentLevel, 1);
    EXPECT_EQ(button->level->String(), "1");
    EXPECT_EQ(Data::Preferences().GetInt("Damagelvl"), 1);
    EXPECT_EQ(shop.Money(), 40) << "nothing is paid";
    EXPECT_TRUE(button->punchTween.IsActive());
}

TEST_F(RewardedUpgradeTest, AnAdClosedEarlyOrNoAdAtAllGainsNothing) {
    Start();
    shop.SetMoney(0);
    UpgradeButton* button = OfferedButton();
    button->RewardedClick();
    ASSERT_TRUE(network->CloseShowingAd());
    // These frames serve two ends: a late reward from the closed ad would show up, and the next ad
    // gets time to load.
    for (int frame = 0; frame < 5; ++frame)
        shop.Step(0.25f);
    EXPECT_EQ(button->item->currentLevel, 0);

    // The ad that is already loaded stays usable; only later requests go unanswered. Showing and
    // closing it uses up the last one.
    network->Settings().fillRate = 0;
    button->RewardedClick(); // the one loaded after the close
    ASSERT_TRUE(network->CloseShowingAd());
    for (int frame = 0; frame < 5; ++frame)
        shop.Step(0.25f);
    ASSERT_FALSE(ads->RewardedReady());
    button->RewardedClick();
    // Twenty seconds with no ad to be had: a click made without an ad must not be remembered and
    // rewarded later.
    for (int frame = 0; frame < 80; ++frame)
        shop.Step(0.25f);
    EXPECT_EQ(button->item->currentLevel, 0);
    EXPECT_FALSE(Offered(*button));
}

TEST_F(UpgradeButtonTest, ThePanelReloadsItsUpgradesAndButtonsWhenTheLevelsComponentsStart) {
    shop.SetMoney(500);
    UpgradeButton* button = Button();
    auto* panel = engine::CreateObject("Upgrades")->AddComponent<UpgradePanel>();
    panel->itemDatas = {button->item};
    panel->upgradeButtons = {button};
    // Another run of the game saved two levels meanwhile.
    Data::Preferences().SetInt("Damagelvl", 2);
    // Both keys are written straight to the store, so the item in memory still holds level 0 until
    // something reloads it.
    Data::Preferences().SetFloat("DamagePrice", 175.0f);
    Managers::Game::KelBehaviour::Initialize();
    EXPECT_EQ(button->item->currentLevel, 2);
    EXPECT_EQ(button->level->String(), "2");
    EXPECT_EQ(button->price->String(), "175");
    // The button has been started by Button() and again through the panel, and still follows the
    // event once.
    EXPECT_EQ(Registrations(EventTypes::LevelLoaded, *button), 1u);
}

} // namespace
} // namespace Kel::GameMechanics::IncrementalIdle

namespace Kel::GameMechanics::IncrementalIdle {
namespace {

using engine::testing::ReadReport;

// Forty levels leave purchases to make well beyond the largest kill point of 15.
UpgradeRecipe Cheap() {
    UpgradeRecipe recipe;
    recipe.startPrice = 10.0f;
    recipe.costPerUpdate = 4.0f;
    recipe.maxLevel = 40;
    return recipe;
}

// Has to pay for all the levels of Cheap(): a refused purchase would leave the level unchanged,
// and the buying loop in the child would never end.
constexpr std::int32_t StartMoney = 100000;

// In the child: buys level after level on the save file and reports each level the button
// shows, until it is killed.
[[noreturn]] void BuyUntilKilled(const std::filesystem::path& file, int report) {
    // _exit leaves without running exit handlers or destructors of the test program the child was
    // started from. The different codes tell which step failed.
    auto opened = engine::SqlitePreferenceStore::Open(file);
    if (!opened)
        _exit(2);
    Testing::UpgradeShop shop(std::move(opened.store));
    shop.SetMoney(StartMoney);
    auto item = MakeUpgrade(Cheap());
    item->Initialize();
    UpgradeButton* button = shop.MakeButton(item);
    button->Initialize();
    // MaxLevelCheck() is true while there are levels left to buy.
    while (item->MaxLevelCheck()) {
        button->Upgrade();
        const int shown = std::stoi(button->level->String());
        // Reported only after the button shows the level, so each number in the pipe stands for a
        // level the player has seen. A write this small goes into a pipe whole, never in part.
        if (write(report, &shown, sizeof shown) != sizeof shown)
            _exit(3);
    }
    // Waits for the kill once everything is bought; ending by itself would not count as ended by
    // the kill.
    pause();
    _exit(4);
}

TEST(UpgradePurchaseSaveTest, AGameKilledRightAfterAPurchaseKeepsEveryLevelItShowed) {
    for (const int killAfter : {1, 4, 15}) {
        SCOPED_TRACE("killed after " + std::to_string(killAfter) + " purchases");
        TempFolder folder;
        const std::filesystem::path file = engine::SqlitePreferenceStore::SaveFileIn(folder.Path());
        engine::testing::Reporter child =
            engine::testing::StartReporter([&](int report) { BuyUntilKilled(file, report); });
        ASSERT_GE(child.id, 0);
        int shown = 0;
        int reports = 0;
        // Each read waits for the next report, so the kill comes after at least this many
        // purchases.
        while (reports < killAfter && ReadReport(child.reports, shown))
            ++reports;
        // SIGKILL cannot be caught, so the child gets no chance to flush or close anything. What
        // the file holds afterwards was committed by the purchases themselves.
        kill(child.id, SIGKILL);
        // Levels still in the pipe were shown, so saved, before the kill.
        for (int more = 0; ReadReport(child.reports, more);)
            shown = more;
        int status = 0;
        ASSERT_TRUE(engine::testing::EndedByTheKill(child, status)) << status;
        ASSERT_GE(reports, killAfter);

        auto reopened = engine::SqlitePreferenceStore::Open(file);
        ASSERT_TRUE(reopened) << reopened.error;
        engine::PreferenceStore& saved = *reopened.store;
        // The fallback of -1 keeps a missing key from passing as a real level.
        const int level = saved.GetInt("Damagelvl", -1);
        // The kill may land inside the next purchase, after it was saved.
        EXPECT_TRUE(level == shown || level == shown + 1)
            << level << " saved, " << shown << " shown";
        // Each purchase is one commit: the money, the level and the price always agree.
        const auto item = MakeUpgrade(Cheap());
        double paid = 0;
        // Money is whole, so each level took its price with the fraction cut off. For one saved
        // level the sum is the starting price of 10, and 99990 has to be left.
        for (int bought = 0; bought < level; ++bought)
            paid += std::trunc(item->PriceAfter(bought));
        EXPECT_EQ(saved.GetInt("Currency0", -1), StartMoney - static_cast<int>(paid))
            << "every saved level was paid, and nothing more";
        // The stored price is that of the next purchase, which is why it is compared at the saved
        // level itself and not at the one before.
        EXPECT_EQ(saved.GetFloat("DamagePrice", -1.0f), static_cast<float>(item->PriceAfter(level)))
            << "at level " << level;
    }
}

} // namespace
} // namespace Kel::GameMechanics::IncrementalIdle

#include "game/economy/UpgradeButton.h"

#include "UpgradeShop.h"
#include "core/Callback.h"
#include "core/EventManager.h"
#include "core/EventRunner.h"
#include "core/KelBehaviour.h"
#include "core/Preferences.h"
#include "engine/scene/SceneObject.h"
#include "game/economy/UpgradePanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace Kel::GameMechanics::IncrementalIdle {
namespace {

using Testing::MakeUpgrade;
using Testing::UpgradeRecipe;

class UpgradeButtonTest : public ::testing::Test {
protected:
    UpgradeButton* Button(UpgradeRecipe recipe = {}) {
        auto item = MakeUpgrade(recipe);
        item->Initialize();
        UpgradeButton* button = shop.MakeButton(item);
        button->Initialize();
        return button;
    }
    float Alpha(const UpgradeButton& button) const { return button.group->Alpha(); }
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

INSTANTIATE_TEST_SUITE_P(Cases, UpgradeButtonShownTest, ::testing::ValuesIn(ShownCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The buttons start again with every level; each follows its events once, not once per level.
TEST_F(UpgradeButtonTest, StartingAgainAtEveryLevelLeavesOneRegistrationPerEvent) {
    UpgradeButton* button = Button();
    for (int level = 0; level < 4; ++level)
        button->Initialize();
    EXPECT_EQ(Registrations(EventTypes::LevelLoaded, *button), 1u);
    EXPECT_EQ(Registrations(EventTypes::CurrencySpent, *button), 1u);
}

TEST_F(UpgradeButtonTest, APurchaseShowsTheNewLevelAndPunchesAndTheOtherButtonsSeeTheMoney) {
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
    EXPECT_FALSE(other->Unaffordable());
    EXPECT_FLOAT_EQ(Alpha(*other), other->inactiveAlpha);
    shop.main->EventManager()->InvokeEvent(EventTypes::LevelLoaded);
    EXPECT_FLOAT_EQ(Alpha(*other), 1.0f);

    damage->Upgrade(); // 150 left, price 125
    EXPECT_EQ(damage->level->String(), "2");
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
    button->SetupUI();
    EXPECT_TRUE(button->Unaffordable());
    EXPECT_FALSE(offer->ActiveSelf());
}

TEST_F(UpgradeButtonTest, ThePanelReloadsItsUpgradesAndButtonsWhenTheLevelsComponentsStart) {
    shop.SetMoney(500);
    UpgradeButton* button = Button();
    auto* panel = engine::CreateObject("Upgrades")->AddComponent<UpgradePanel>();
    panel->itemDatas = {button->item};
    panel->upgradeButtons = {button};
    // Another run of the game saved two levels meanwhile.
    Data::Preferences().SetInt("Damagelvl", 2);
    Data::Preferences().SetFloat("DamagePrice", 175.0f);
    Managers::Game::KelBehaviour::Initialize();
    EXPECT_EQ(button->item->currentLevel, 2);
    EXPECT_EQ(button->level->String(), "2");
    EXPECT_EQ(button->price->String(), "175");
    EXPECT_EQ(Registrations(EventTypes::LevelLoaded, *button), 1u);
}

} // namespace
} // namespace Kel::GameMechanics::IncrementalIdle

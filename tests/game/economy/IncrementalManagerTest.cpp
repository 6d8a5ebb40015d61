#include "game/economy/IncrementalManager.h"

#include "UpgradeShop.h"
#include "core/Preferences.h"
#include "game/archery/ArcherBlockFixture.h"
#include "game/economy/UpgradePanel.h"
#include "game/enemies/EnemyDeadListener.h"
#include "tests/engine/prefs/FaultyPreferenceStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Kel::Bowline {
namespace {

using GameMechanics::IncrementalIdle::Testing::MakeUpgrade;
using GameMechanics::IncrementalIdle::Testing::UpgradeRecipe;

UpgradeRecipe Recipe(const char* name, float price, float maxValue) {
    UpgradeRecipe recipe;
    recipe.name = name;
    recipe.startPrice = price;
    recipe.maxValue = maxValue;
    recipe.minValue = 1.0f;
    return recipe;
}

/// A level with eight archer blocks and its run bonuses started on the first frame, with
/// money to spend.
class IncrementalManagerTest : public ::testing::Test {
protected:
    IncrementalManagerTest() {
        level.harness.main->CurrencyManager()->currencies.resize(1);
        SetMoney(1000);
        // The kill tracker, kept out of play: only its income bonus matters here.
        engine::SceneObject* tracker =
            engine::CreateObject("Tracker", &level.level->GetTransform());
        tracker->SetActive(false);
        listener = tracker->AddComponent<EnemyDeadListener>();
        level.registry->EnemyDeadListener = listener;

        // The main manager's panel loads the upgrades when the run bonuses start.
        auto* panel = engine::CreateObject("Upgrades")
                          ->AddComponent<GameMechanics::IncrementalIdle::UpgradePanel>();
        panel->itemDatas = {count, damage, income};
        level.harness.main->UpgradePanel = panel;

        bonuses = level.level->AddComponent<IncrementalManager>();
        bonuses->countData = count;
        bonuses->damageData = damage;
        bonuses->incomeData = income;
        level.registry->IncrementalManager = bonuses;
        level.Step();
    }
    void SetMoney(std::int32_t amount) {
        level.harness.main->CurrencyManager()->currencies[0].currencyAmount = amount;
    }

    Testing::ArcherLevel level;
    std::shared_ptr<GameMechanics::IncrementalIdle::UpgradeItemData> count =
        MakeUpgrade(Recipe("ArcherCount", 10.0f, 5.0f));
    std::shared_ptr<GameMechanics::IncrementalIdle::UpgradeItemData> damage =
        MakeUpgrade(Recipe("Damage", 10.0f, 6.0f));
    std::shared_ptr<GameMechanics::IncrementalIdle::UpgradeItemData> income =
        MakeUpgrade(Recipe("Income", 10.0f, 11.0f));
    EnemyDeadListener* listener = nullptr;
    IncrementalManager* bonuses = nullptr;
};

TEST_F(IncrementalManagerTest, StartingOpensTheStoredArchersAndLoadsTheIncomeBonus) {
    EXPECT_EQ(level.archers->activeArcherBlocks.size(), 3u);
    EXPECT_EQ(listener->incomeAppendValue, 0)
        << "before the first income level there is no bonus, whatever the value at level 0";
    EXPECT_FLOAT_EQ(income->value, 1.0f);
}

TEST_F(IncrementalManagerTest, BuyingAnArcherOpensATileAtOnce) {
    ASSERT_TRUE(count->Upgrade());
    EXPECT_EQ(level.archers->activeArcherBlocks.size(), 4u);
    EXPECT_TRUE(level.Block(3).Live);
    EXPECT_EQ(level.archers->ActiveArcherCount, 4);
    EXPECT_EQ(Data::Preferences().GetInt("ArcherCount"), 4);
    EXPECT_EQ(level.Shooters(), 4u);
}

TEST_F(IncrementalManagerTest, TheIncomeBonusIsSavedAndTakenByTheKillTracker) {
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(income->Upgrade());
    // Level 2 of 5 on a line from 1 to 11: 5.
    EXPECT_FLOAT_EQ(Data::Preferences().GetFloat("IncomeAppendValue", -1.0f), 5.0f);
    EXPECT_EQ(listener->incomeAppendValue, 5);
    ASSERT_TRUE(damage->Upgrade());
    EXPECT_FLOAT_EQ(Data::Preferences().GetFloat("DamageAppendValue", -1.0f), 2.0f);
}

TEST_F(IncrementalManagerTest, TheDamageBonusShrinksAsMoreArchersShoot) {
    struct Case {
        std::int32_t archers;
        float bonus;
    };
    // At level 0 the bonus is the damage upgrade's value there, its minimum: 1.
    const Case cases[] = {{3, 1.0f}, {4, 1.0f}, {5, 0.5f}, {6, -0.25f}, {7, -0.5f}, {8, -0.5f}};
    for (const Case& c : cases) {
        level.archers->ActiveArcherCount = c.archers;
        EXPECT_FLOAT_EQ(bonuses->GetAppendDamage(), c.bonus) << c.archers << " archers";
    }
}

TEST_F(IncrementalManagerTest, ADisabledLevelNoLongerHearsTheUpgrades) {
    level.level->SetActive(false);
    ASSERT_TRUE(count->Upgrade());
    level.level->SetActive(true);
    EXPECT_EQ(level.archers->activeArcherBlocks.size(), 3u);
    ASSERT_TRUE(count->Upgrade());
    EXPECT_EQ(level.archers->activeArcherBlocks.size(), 4u) << "heard again once enabled";
}

TEST_F(IncrementalManagerTest, TheArcherRecountRebuildsTheCountUpgrade) {
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(count->Upgrade());
    bonuses->SetCountLevel(1);
    EXPECT_EQ(count->currentLevel, 1);
    EXPECT_EQ(Data::Preferences().GetInt("ArcherCountlvl"), 1);
}

// What a level changes beyond itself (the archers it opens, the bonus it brings) is saved in
// the same commit as the level and the money: a save that fails on that last key keeps none
// of the purchase, and the archer is not opened.
TEST_F(IncrementalManagerTest, AUpgradeIsSavedWithTheKeysItsLevelChanges) {
    auto made = std::make_unique<engine::testing::FaultyPreferenceStore>();
    engine::testing::FaultyPreferenceStore& faulty = *made;
    faulty.Seed("ArcherCount", 3);
    faulty.Seed("Currency0", 1000);
    level.harness.runtime.SetPreferences(std::move(made));
    struct Bonus {
        const char* key;
        GameMechanics::IncrementalIdle::UpgradeItemData* item;
        engine::PreferenceValue saved;
    };
    const Bonus bonuses[] = {
        {"ArcherCount", count.get(), 4},
        {"DamageAppendValue", damage.get(), 2.0f},
        {"IncomeAppendValue", income.get(), 3.0f},
    };
    for (const Bonus& bonus : bonuses) {
        SCOPED_TRACE(bonus.key);
        const auto before = faulty.saved;
        const std::size_t archers = level.archers->activeArcherBlocks.size();
        // The money, the level, the price, then the key the level changes.
        faulty.failingWrite = faulty.writes + 4;
        EXPECT_FALSE(bonus.item->Upgrade());
        EXPECT_EQ(faulty.saved, before);
        EXPECT_EQ(level.archers->activeArcherBlocks.size(), archers);

        faulty.failingWrite = 0;
        const std::int32_t money =
            level.harness.main->CurrencyManager()->currencies[0].currencyAmount;
        ASSERT_TRUE(bonus.item->Upgrade());
        EXPECT_EQ(faulty.saved.at(bonus.key), bonus.saved);
        EXPECT_EQ(faulty.saved.at("Currency0"), engine::PreferenceValue(money - 10))
            << "the first level costs 10";
    }
    EXPECT_EQ(level.archers->activeArcherBlocks.size(), 4u);
}

// A won level saves its survivors as the archers and rebuilds the count upgrade to match,
// together: a save that fails keeps the archers and the upgrade the player had.
TEST_F(IncrementalManagerTest, TheSurvivorsAndTheCountUpgradeAreSavedTogether) {
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(count->Upgrade());
    auto made = std::make_unique<engine::testing::FaultyPreferenceStore>();
    engine::testing::FaultyPreferenceStore& faulty = *made;
    for (const char* key : {"ArcherCount", "ArcherCountlvl"})
        faulty.Seed(key, Data::Preferences().GetInt(key));
    faulty.Seed("ArcherCountPrice", Data::Preferences().GetFloat("ArcherCountPrice"));
    level.harness.runtime.SetPreferences(std::move(made));
    const auto before = faulty.saved;
    const float price = count->currentPrice;
    level.archers->GetDeadArcherBlock();
    level.archers->GetDeadArcherBlock(); // four survive

    for (const int failing : {1, 2, 3}) {
        SCOPED_TRACE("write " + std::to_string(failing) + " fails");
        faulty.failingWrite = faulty.writes + failing;
        level.archers->LevelSuccess(nullptr);
        EXPECT_EQ(faulty.saved, before);
        EXPECT_EQ(count->currentLevel, 3) << "the upgrade holds what the save holds";
        EXPECT_FLOAT_EQ(count->currentPrice, price);
    }
    faulty.failingWrite = 0;
    level.archers->LevelSuccess(nullptr);
    EXPECT_EQ(faulty.saved.at("ArcherCount"), engine::PreferenceValue(4));
    EXPECT_EQ(faulty.saved.at("ArcherCountlvl"), engine::PreferenceValue(1));
    EXPECT_EQ(count->currentLevel, 1);
}

} // namespace
} // namespace Kel::Bowline

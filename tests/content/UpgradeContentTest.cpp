/*
 * Plays the whole game with a prepared save and checks the upgrade buttons end to end: what they
 * show, what a purchase changes, and how saved bonuses reach enemies and income. SetUp writes the
 * preferences, starts the game and fetches the panel from the main manager. The tests then press
 * the screen, step frames, and read the results from the level's objects and the preferences.
 */
#include "content/UpgradeContent.h"

#include "PlayedGame.h"
#include "core/MainManager.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/archery/ArcherAddController.h"
#include "game/economy/IncrementalManager.h"
#include "game/economy/UpgradeButton.h"
#include "game/economy/UpgradeItemData.h"
#include "game/economy/UpgradePanel.h"
#include "game/enemies/EnemyDeadListener.h"

#include <gtest/gtest.h>

#include <string>

namespace content {
namespace {

using Kel::GameMechanics::IncrementalIdle::UpgradeButton;
using Kel::GameMechanics::IncrementalIdle::UpgradePanel;

/// The whole game with money saved from earlier runs, its first level shown and waiting.
class UpgradeContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The save must be written before Start, because the game picks these values up while
        // loading: 10 becomes the damage button's level text and 3.0 the listener's income bonus.
        game.runtime.Preferences().SetInt("Currency0", 500);
        game.runtime.Preferences().SetInt("Damagelvl", 10);
        game.runtime.Preferences().SetFloat("IncomeAppendValue", 3.0f);
        ASSERT_TRUE(game.Start());
        panel = Kel::Managers::MainManager::Instance()->UpgradePanel.Get();
        ASSERT_NE(panel, nullptr);
    }
    // The enumerator's number is the button's index, so the panel's list must follow the order of
    // UpgradeKind; at() throws if there is no such button.
    UpgradeButton& Button(UpgradeKind kind) const {
        return *panel->upgradeButtons.at(static_cast<std::size_t>(kind));
    }
    // Press and release each get a frame of their own, so the game sees the button held before it
    // is let go.
    void Tap(const UpgradeButton& button) {
        const engine::Vector2 at =
            button.Owner().GetComponent<engine::RectTransform>()->ScreenRect().Center();
        game.Press(at);
        game.Step();
        game.Release(at);
        game.Step();
    }

    // Declared before the game, so that it is already capturing while the game is built and
    // started.
    engine::LogCapture log;
    Testing::PlayedGame game;
    UpgradePanel* panel = nullptr;
};

TEST_F(UpgradeContentTest, TheButtonsShowBeforeTheFirstPressWithTheirLevelsAndPrices) {
    EXPECT_TRUE(panel->Owner().ActiveInHierarchy());
    ASSERT_EQ(panel->upgradeButtons.size(), 3u);
    for (const auto& button : panel->upgradeButtons) {
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->Owner().ActiveInHierarchy());
        EXPECT_EQ(button->level->String(), std::to_string(button->item->currentLevel));
        EXPECT_EQ(button->price->String(), std::to_string(button->item->CurrentPrice()));
    }
    EXPECT_EQ(Button(UpgradeKind::Damage).level->String(), "10") << "read from the save";
    EXPECT_FALSE(log.HasErrors()) << log.Errors().front();
}

TEST_F(UpgradeContentTest, BuyingAnArcherOpensATileAndTheFirstPressHidesTheButtons) {
    Kel::Bowline::GameClassesReferences* level = game.Registry();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->ArcherAddController->activeArcherBlocks.size(), 3u);
    UpgradeButton& archers = Button(UpgradeKind::ArcherCount);
    // Read before the tap, since a purchase can change the current price; the money left must be
    // 500 less this amount.
    const std::int32_t price = archers.item->CurrentPrice();

    Tap(archers);
    EXPECT_EQ(archers.level->String(), "1");
    EXPECT_EQ(game.runtime.Preferences().GetInt("Currency0"), 500 - price);
    EXPECT_EQ(level->ArcherAddController->activeArcherBlocks.size(), 4u);
    EXPECT_EQ(game.runtime.Preferences().GetInt("ArcherCount"), 4);
    EXPECT_EQ(game.LiveEnemies().size(), 0u) << "a press on a button is no shot";

    game.Press();
    game.Step();
    game.Release();
    game.Step();
    EXPECT_FALSE(panel->Owner().ActiveInHierarchy());
    EXPECT_FALSE(log.HasErrors()) << log.Errors().front();
}

TEST_F(UpgradeContentTest, EnemiesTakeTheDamageBonusAndKillsTheIncomeBonus) {
    Kel::Bowline::GameClassesReferences* level = game.Registry();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->EnemyDeadListener->incomeAppendValue, 3);
    const float bonus = level->IncrementalManager->GetAppendDamage();
    EXPECT_GT(bonus, 0.0f);

    game.Press();
    game.Step();
    game.Release();
    std::vector<Kel::Bowline::EnemyBase*> enemies;
    // Enemies arrive some time after the first press, so frames are run until one is alive, 600 at
    // most. The assertion below then reports a game that spawned none.
    for (int frame = 0; frame < 600 && enemies.empty(); ++frame) {
        game.Step();
        enemies = game.LiveEnemies();
    }
    ASSERT_FALSE(enemies.empty());
    for (const Kel::Bowline::EnemyBase* enemy : enemies)
        EXPECT_FLOAT_EQ(enemy->appendDamage, bonus);
}

} // namespace
} // namespace content

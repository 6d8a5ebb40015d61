/*
 * Tests how the card panel offers two skills, stops game time while it is open and hands over the
 * pressed one. Each test opens it with CardPanelCall, usually lets real-time frames carry the fade
 * along, presses a card, then reads the alphas, the time scale and the skills' own state. The
 * panel, its cards and the game panel hang under the menu while the skills hang under the level,
 * so one test can destroy the level beneath an open panel. The last test covers the menu's row of
 * skill symbols.
 */
#include "game/skills/CardPanel.h"

#include "SkillLevel.h"

#include "core/EventManager.h"
#include "core/EventTypes.h"

#include <gtest/gtest.h>

#include <memory>

namespace Kel::Bowline {
namespace {

using Testing::CountingSkill;

class CardPanelTest : public ::testing::Test {
protected:
    CardPanelTest() {
        bomb = level.AddSkill<CountingSkill>("Bomb");
        fire = level.AddSkill<CountingSkill>("Fire");
        rain = level.AddSkill<CountingSkill>("Rain");
    }
    // The group sits on the panel's own object, where SkillLevel adds it, so its alpha and press
    // state are those of the whole panel.
    engine::CanvasGroup& Own() {
        return *level.cardPanel->Owner().GetComponent<engine::CanvasGroup>();
    }
    // Real time passes while game time stands still.
    void RunReal(float seconds) { level.Step(0.02f, static_cast<int>(seconds / 0.02f + 0.5f)); }

    Testing::SkillLevel level;
    CountingSkill* bomb = nullptr;
    CountingSkill* fire = nullptr;
    CountingSkill* rain = nullptr;
};

TEST_F(CardPanelTest, TheCardsFadeInWhileTheGameSlowsToAStopAndTheGamePanelFadesOut) {
    EXPECT_FALSE(Own().Interactable()) << "closed when it starts";
    EXPECT_FALSE(Own().BlocksRaycasts());
    level.cardPanel->CardPanelCall(*bomb, *fire);
    EXPECT_TRUE(level.cardPanel->cardSelectOpen);
    EXPECT_TRUE(Own().Interactable()) << "a card can be pressed from the start of the fade";
    // Five frames of 0.02 s stop partway through the fade, which is why both bounds on the time
    // scale are strict.
    RunReal(0.1f);
    EXPECT_GT(level.TimeScale(), 0.0f);
    EXPECT_LT(level.TimeScale(), 1.0f);
    // The three values move together: at a time scale of 0.6 the cards stand at alpha 0.4 and the
    // game panel at 0.6.
    EXPECT_NEAR(Own().Alpha(), 1.0f - level.TimeScale(), 1e-5f);
    EXPECT_NEAR(level.gamePanel->Alpha(), level.TimeScale(), 1e-5f);
    // Eleven more frames make 0.32 s in all, by which time the fade has to be over.
    RunReal(0.22f);
    EXPECT_FLOAT_EQ(level.TimeScale(), 0.0f);
    EXPECT_FLOAT_EQ(Own().Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(level.gamePanel->Alpha(), 0.0f);
}

TEST_F(CardPanelTest, APressTakesTheSkillAtOnceAndTimeIsBackThreeTenthsOfASecondLater) {
    level.cardPanel->CardPanelCall(*bomb, *fire);
    RunReal(0.4f);
    level.cardPanel->RightCardSelect();
    EXPECT_TRUE(fire->Active) << "taken while time still stands still";
    EXPECT_FALSE(bomb->Active);
    EXPECT_FALSE(level.cardPanel->cardSelectOpen);
    EXPECT_FALSE(Own().Interactable());
    RunReal(0.32f);
    EXPECT_FLOAT_EQ(level.TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Own().Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(level.gamePanel->Alpha(), 1.0f);
    const engine::Vector3 scale = level.cardPanel->rightSkillCard->GetTransform().LocalScale();
    EXPECT_NEAR(scale.x, 0.85f, 1e-4f) << "the pressed card settles at its resting size";
}

TEST_F(CardPanelTest, PressingTwiceOrBothCardsTakesOneSkillOnce) {
    level.cardPanel->CardPanelCall(*bomb, *fire);
    // No frame runs between the presses, so the first must close the choice immediately and not
    // when the fade ends. A second taking would show as 2 updates.
    level.cardPanel->LeftCardSelect();
    level.cardPanel->LeftCardSelect();
    level.cardPanel->RightCardSelect();
    EXPECT_EQ(bomb->updates, 1);
    EXPECT_FALSE(fire->Active);
    EXPECT_EQ(level.manager->skillCounter, 1);
}

TEST_F(CardPanelTest, ASecondCallBeforeAPressReplacesBothCards) {
    level.cardPanel->CardPanelCall(*bomb, *fire);
    level.cardPanel->CardPanelCall(*rain, *bomb);
    EXPECT_EQ(level.Left(), rain);
    EXPECT_EQ(level.Right(), bomb);
    EXPECT_EQ(level.cardPanel->leftSkillCard->SkillName->String(), "Rain");
}

TEST_F(CardPanelTest, ACardShowsTheLevelTheSkillWillHaveAndItsTextsAndPicture) {
    // The card shows the level the skill reaches by being taken: a stored 2 reads "3", and the
    // untouched Fire reads "1".
    bomb->SkillLevel = 2;
    bomb->GeneralInfo = "Arrows explode";
    bomb->Info1 = "Damage";
    bomb->Info2 = "Radius";
    bomb->TargetCardSprite = std::make_shared<const engine::Sprite>("bomb card", nullptr);
    level.cardPanel->CardPanelCall(*bomb, *fire);
    const SkillCard& card = *level.cardPanel->leftSkillCard;
    EXPECT_EQ(card.SkillLevelText->String(), "3");
    EXPECT_EQ(card.SkillName->String(), "Bomb");
    EXPECT_EQ(card.GeneralInfo->String(), "Arrows explode");
    EXPECT_EQ(card.SkillInfo1->String(), "Damage");
    EXPECT_EQ(card.SkillInfo1UpdateValue->String(), "");
    EXPECT_EQ(card.SkillInfo2->String(), "Radius");
    EXPECT_EQ(card.CardImage->GetSprite(), bomb->TargetCardSprite);
    EXPECT_EQ(level.cardPanel->rightSkillCard->SkillLevelText->String(), "1");
}

// The level may go while the cards are up; the press still lets the game run again.
TEST_F(CardPanelTest, APressAfterTheCardsSkillWentClosesThePanelAndRestoresTime) {
    level.cardPanel->CardPanelCall(*bomb, *fire);
    RunReal(0.4f);
    // Both skills are descendants of the level and go with it, so bomb and fire must not be used
    // after this.
    engine::DestroyNow(level.level);
    level.Step();
    // Opened after the teardown, so the errors it holds come from the press and what follows.
    engine::LogCapture log;
    level.cardPanel->LeftCardSelect();
    RunReal(0.4f);
    EXPECT_FLOAT_EQ(level.TimeScale(), 1.0f);
    EXPECT_TRUE(log.HasErrors());
}

TEST(SkillPanelTest, ANewlyLoadedLevelShowsNoSkillSymbols) {
    Testing::SkillLevel level;
    level.menu->SkillPanel->SkillPanelRegister();
    auto* skill = level.AddSkill<CountingSkill>("Saw");
    level.manager->SkillActive(*skill);
    // Slots start hidden, so without this check the loop below would pass even if taking a skill
    // had shown no symbol.
    ASSERT_TRUE(level.skillPanel->SkillSymbols[0]->Owner().ActiveSelf());
    level.harness.Bus().InvokeEvent(EventTypes::LevelLoaded);
    for (const auto& symbol : level.skillPanel->SkillSymbols)
        EXPECT_FALSE(symbol->Owner().ActiveSelf());
}

} // namespace
} // namespace Kel::Bowline

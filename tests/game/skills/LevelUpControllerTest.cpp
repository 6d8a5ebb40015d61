/*
 * Tests how experience turns into player levels and how the level widget shows it. ExpAdded raises
 * a running total; reaching targetExp gains one level, moves the threshold up and makes the bar
 * start again from zero. The bar and the pulse are animated, so tests run frames before reading
 * them, while counters and thresholds can be read straight after the call. Showing the widget is
 * separate: it depends on RegisterLevelUpController and then on the level start event.
 */
#include "game/skills/LevelUpController.h"
#include "core/EventManager.h"
#include "core/EventRunner.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/LevelInfoPanel.h"
#include "services/MainManagerHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Kel::Bowline {
namespace {

// A level-up controller and the player-level widget of a level information panel, the widget
// hidden as it is while a level waits to start.
class LevelUpControllerTest : public ::testing::Test {
protected:
    LevelUpControllerTest() {
        panel = engine::CreateObject("LevelInfoPanel")->AddComponent<LevelInfoPanel>();
        widget = engine::CreateObject("LevelWidget", &panel->GetTransform());
        panel->LevelParent = &widget->GetTransform();
        text = engine::CreateObject("LevelText", &widget->GetTransform())
                   ->AddComponent<engine::Text>();
        bar = engine::CreateObject("LevelBar", &widget->GetTransform())
                  ->AddComponent<engine::Image>();
        // A fill other than zero, so the start test can tell that the controller really emptied
        // the bar.
        bar->SetFillAmount(0.7f);
        panel->LevelText = text;
        panel->LevelProgressImage = bar;
        widget->SetActive(false);
        controller = engine::CreateObject("LevelUp")->AddComponent<LevelUpController>();
        // Must be set before the first step, because the controller takes its text and bar from
        // the panel when it starts.
        controller->levelInfoPanel = panel;
        harness.Step(); // the controller starts
    }

    void Run(float seconds) {
        // The small margin keeps rounding in the summed time from adding a frame: 0.1 s gives ten
        // steps, not eleven.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.01f)
            harness.Step(0.01f);
    }

    Testing::MainManagerHarness harness;
    LevelInfoPanel* panel = nullptr;
    engine::SceneObject* widget = nullptr;
    engine::Text* text = nullptr;
    engine::Image* bar = nullptr;
    LevelUpController* controller = nullptr;
};

TEST_F(LevelUpControllerTest, StartsAtLevelOneWithAnEmptyBarTakenFromThePanel) {
    EXPECT_EQ(controller->levelCounter, 1);
    EXPECT_EQ(text->String(), "Level 1");
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.0f);
    EXPECT_FALSE(widget->ActiveSelf()) << "shown only when the level starts";
}

TEST_F(LevelUpControllerTest, TwoKillsOfOneFillHalfTheBarThenLevelUpWithTheBarBackAtZero) {
    // The first threshold is 2, so one point fills 1/2 of the bar and the second point reaches the
    // level-up.
    controller->ExpAdded(1.0f);
    Run(0.1f);
    EXPECT_NEAR(bar->FillAmount(), 0.5f, 1e-5f);
    EXPECT_EQ(text->String(), "Level 1");

    controller->ExpAdded(1.0f);
    Run(0.1f);
    EXPECT_EQ(controller->levelCounter, 2);
    EXPECT_EQ(text->String(), "Level 2");
    EXPECT_NEAR(bar->FillAmount(), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(controller->lastXp, 2.0f);
}

TEST_F(LevelUpControllerTest, ThresholdsGrowByTheConstantAndTheRootOfTheLastThreshold) {
    // Totals of experience for each next level-up with the authored defaults.
    const float expected[] = {8.414f, 19.216f, 37.366f, 66.818f, 112.689f, 181.382f, 280.656f};
    // The table follows last + 5 + n * sqrt(last), with n the level being left: 2 + 5 + 1 * 1.414
    // = 8.414, then 8.414 + 5 + 2 * 2.901 = 19.216.
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        // Adds just what is missing, so each pass gains one level; pass 0 leaves level 1 and ends
        // at level 2.
        controller->ExpAdded(controller->targetExp - controller->currentExp);
        EXPECT_EQ(controller->levelCounter, static_cast<int>(i) + 2);
        EXPECT_NEAR(controller->targetExp, expected[i], 1e-3f) << "level " << i + 2;
    }
    EXPECT_EQ(text->String(), "Level 8");
}

TEST_F(LevelUpControllerTest, OneBigKillRaisesOneLevelAndTheRestCountsTowardsTheNext) {
    controller->ExpAdded(10.0f); // past both 2 and 8.414
    EXPECT_EQ(controller->levelCounter, 2);
    Run(0.1f);
    // The zero point is the total of 10 held at the level-up. Measured from the old threshold of
    // 2, the bar would be past full.
    EXPECT_NEAR(bar->FillAmount(), 0.0f, 1e-5f) << "the bar's zero point is the level-up";

    controller->ExpAdded(0.5f);
    EXPECT_EQ(controller->levelCounter, 3) << "the kept experience is past the next threshold";
    EXPECT_FLOAT_EQ(controller->currentExp, 10.5f);
}

TEST_F(LevelUpControllerTest, ALaterGainCutsTheRunningBarAnimationShort) {
    // Aims the bar at 0.25, which is 0.5 of 2. The second gain comes halfway through and must win
    // with 1 of 2, or 0.5.
    controller->ExpAdded(0.5f);
    harness.Step(0.05f);
    controller->ExpAdded(0.5f);
    Run(0.1f);
    EXPECT_NEAR(bar->FillAmount(), 0.5f, 1e-5f);
}

TEST_F(LevelUpControllerTest, TheFirstTouchShowsAndPulsesTheWidgetUntilTheLevelEnds) {
    // Subscribes to the level events; without it the start below would leave the widget hidden.
    controller->RegisterLevelUpController();
    Managers::Events::EventRunner::LevelStart2();
    EXPECT_TRUE(widget->ActiveSelf());
    // The pulse peaks at 1.1 after 0.2 s and is back at 1 after 0.4 s.
    Run(0.2f);
    EXPECT_NEAR(widget->GetTransform().LocalScale().x, 1.1f, 1e-4f);
    Run(0.2f);
    EXPECT_NEAR(widget->GetTransform().LocalScale().x, 1.0f, 1e-4f);

    // The subscription ends with the level.
    Managers::Events::EventRunner::LevelRestart();
    // Hidden by hand so that a subscription still alive would show it again.
    widget->SetActive(false);
    Managers::Events::EventRunner::LevelStart2();
    EXPECT_FALSE(widget->ActiveSelf());
}

TEST_F(LevelUpControllerTest, ALevelUpPulsesTheWidgetWithoutShowingIt) {
    controller->ExpAdded(2.0f);
    Run(0.2f);
    EXPECT_FALSE(widget->ActiveSelf());
    // Shown only after the pulse has run, so the scale read next was reached while the widget was
    // hidden.
    widget->SetActive(true);
    EXPECT_NEAR(widget->GetTransform().LocalScale().x, 1.1f, 1e-4f);
}

} // namespace
} // namespace Kel::Bowline

#include "WindowFixture.h"

#include "content/GameScenes.h"
#include "core/MainManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/content/FindIn.h"
#include "ui/GamePanel.h"
#include "ui/KelToggle.h"
#include "ui/MenuManager.h"
#include "ui/SettingsPanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace app {
namespace {

using content::Testing::FindIn;
using Kel::Managers::MainManager;

/// The real game in a window, with its settings panel opened by a tap on the gear.
class SettingsScreenshotTest : public testing::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        content::RegisterGameScenes(runtime.Scenes(), game);
        content::StartGame(runtime.Scenes());
        panel = MainManager::Instance()->SettingsPanel.Get();
        gamePanel = MainManager::Instance()->MenuManager()->GamePanel();
    }

    FrameImage Play(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds * 60.0f));
        for (int i = 1; i < frames; ++i)
            runtime.Step(1.0f / 60.0f);
        return StepAndCapture();
    }
    static engine::Rect RectOf(const engine::SceneObject& object) {
        return object.GetComponent<engine::RectTransform>()->ScreenRect();
    }
    /// How many pixels of the rect are near the colour.
    static int CountNear(const FrameImage& frame, const engine::Rect& rect, engine::Color colour,
                         int tolerance = 24) {
        int count = 0;
        for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y)
            for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x)
                count += testing::Near(frame.At(x, y), colour, tolerance) ? 1 : 0;
        return count;
    }
    void Tap(engine::Vector2 at) {
        runtime.Pointer().Push({engine::PointerPhase::Down, at, 0});
        runtime.Step(1.0f / 60.0f);
        runtime.Pointer().Push({engine::PointerPhase::Up, at, 0});
        runtime.Step(1.0f / 60.0f);
    }

    content::GameContent game = content::LoadGameContent();
    SettingsPanel* panel = nullptr;
    Kel::Managers::Menu::GamePanel* gamePanel = nullptr;
};

TEST_F(SettingsScreenshotTest, TheGearOpensThePanelWithItsFourSwitchesOverTheStoppedGame) {
    ASSERT_NE(panel, nullptr);
    const engine::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    const engine::Color card{0.12f, 0.15f, 0.25f, 1.0f};
    const engine::Color on{0.3f, 0.76f, 0.36f, 1.0f};
    const engine::Color off{0.55f, 0.57f, 0.64f, 1.0f};
    const engine::Color pale{0.9f, 0.92f, 0.96f, 1.0f};

    // The level waits for its hold; the gear is drawn in the top bar.
    const FrameImage waiting = Play(1.5f);
    const engine::SceneObject& gear = *FindIn(gamePanel->Owner(), "Settings");
    const engine::Rect gearRect = RectOf(gear);
    EXPECT_GT(CountNear(waiting, gearRect, pale), 40) << "the gear is drawn";
    EXPECT_EQ(CountNear(waiting, RectOf(*FindIn(panel->Owner(), "Card")), card, 4), 0)
        << "the panel is not up yet";

    Tap(gearRect.Center());
    // Long enough for the game to come to a stop: the panel is fully up all the same.
    const FrameImage open = Play(1.6f);
    EXPECT_EQ(runtime.GetTime().TimeScale(), 0.0f);
    const engine::Rect cardRect = RectOf(*FindIn(panel->Owner(), "Card"));
    EXPECT_GT(cardRect.x, 0.0f);
    EXPECT_LT(cardRect.x + cardRect.width, static_cast<float>(Width));
    EXPECT_GT(cardRect.y, 0.0f);
    EXPECT_LT(cardRect.y + cardRect.height, static_cast<float>(Height));
    EXPECT_GT(CountNear(open, cardRect, card, 4), cardRect.width * cardRect.height * 0.3f)
        << "the card is drawn, fully opaque";

    // Each row: its name written in white, the switch's knob on the right (on, green) or on
    // the left (reduced motion, off, grey).
    struct Row {
        const KelToggle* toggle;
        const char* label;
        bool on;
    };
    const Row rows[] = {{panel->soundToggle.Get(), "Sound", true},
                        {panel->musicToggle.Get(), "Music", true},
                        {panel->vibToggle.Get(), "Vibration", true},
                        {panel->reducedMotionToggle.Get(), "Reduced motion", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        ASSERT_NE(row.toggle, nullptr);
        const engine::SceneObject& rowObject = *row.toggle->Owner().Parent();
        const engine::Text* label = rowObject.GetComponentInChildren<engine::Text>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->String(), row.label);
        EXPECT_GT(CountNear(open, RectOf(label->Owner()), white), 60) << "the name is written";
        const engine::Rect track = RectOf(row.toggle->Owner());
        engine::Rect right = track;
        right.width = track.width / 2;
        engine::Rect left = right;
        right.x += track.width / 2;
        EXPECT_GT(CountNear(open, row.on ? right : left, row.on ? on : off), 100);
        EXPECT_EQ(CountNear(open, row.on ? left : right, row.on ? on : off, 8), 0);
    }

    // A tap on a switch slides its knob across while the game stands still.
    Tap(RectOf(panel->vibToggle->Owner()).Center());
    const FrameImage switched = Play(0.5f);
    engine::Rect left = RectOf(panel->vibToggle->Owner());
    left.width /= 2;
    EXPECT_GT(CountNear(switched, left, off), 100) << "vibration is off";

    // The close button takes the panel away and the game runs again.
    Tap(RectOf(*FindIn(panel->Owner(), "Close")).Center());
    const FrameImage closed = Play(0.5f);
    EXPECT_EQ(runtime.GetTime().TimeScale(), 1.0f);
    EXPECT_EQ(CountNear(closed, cardRect, card, 4), 0);
}

} // namespace
} // namespace app

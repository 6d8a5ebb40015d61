/*
 * Plays the game in a window and checks its menus twice over: by the state of the UI objects and
 * by the pixels inside their rects. Input is pushed to the runtime as pointer events, the
 * following Play steps the game, and the frame it returns is what the colour checks read. PixelIn
 * probes one spot of a plate or picture, while CountNear counts a colour over a whole rect, which
 * suits writing whose exact pixels are not known. The steps of a test build on one another, so
 * their order and lengths matter.
 */
#include "WindowFixture.h"

#include "content/GameScenes.h"
#include "core/EventRunner.h"
#include "core/MainManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/archery/GameClassesReferences.h"
#include "game/economy/LevelInfoPanel.h"
#include "game/economy/UpgradeButton.h"
#include "game/economy/UpgradeItemData.h"
#include "game/economy/UpgradePanel.h"
#include "game/skills/CardPanel.h"
#include "game/skills/SkillCard.h"
#include "game/skills/SkillManager.h"
#include "game/skills/SkillPanel.h"
#include "game/skills/SkillSymbol.h"
#include "game/skills/Skills.h"
#include "ui/GamePanel.h"
#include "ui/MenuManager.h"
#include "ui/PanelManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

namespace app {
namespace {

using Kel::Managers::MainManager;

/// The real game in a window: its menu drawn over the level, checked where it must be.
class MenuScreenshotTest : public testing::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // The base SetUp may have skipped or failed without leaving this function, and then no
        // scene must be started.
        if (IsSkipped() || HasFatalFailure())
            return;
        content::RegisterGameScenes(runtime.Scenes(), game);
        content::StartGame(runtime.Scenes());
        // No time is played here: each test plays the first 1.5 s itself, once it has checked this
        // pointer for null.
        menu = MainManager::Instance()->MenuManager();
    }

    FrameImage Play(float seconds) {
        // The length is rounded to whole frames of 1/60 s and the last of them is the captured
        // one: 1/30 s makes one plain step and one capture. Events pushed before the call are
        // waiting when its first step begins.
        const int frames = static_cast<int>(std::lround(seconds * 60.0f));
        for (int i = 1; i < frames; ++i)
            runtime.Step(1.0f / 60.0f);
        return StepAndCapture();
    }

    /// The window pixel at a point of an object's drawn rect (0..1 across, 0..1 down).
    static FrameImage::Pixel PixelIn(const FrameImage& frame, const engine::SceneObject& object,
                                     float across, float down) {
        // The fractions should stay below 1: for a rect at x = 10 with width 20, 1.0 gives column
        // 30, while the last one inside is 29.
        const engine::Rect rect = object.GetComponent<engine::RectTransform>()->ScreenRect();
        return frame.At(static_cast<int>(rect.x + rect.width * across),
                        static_cast<int>(rect.y + rect.height * down));
    }

    /// How many pixels of an object's rect are near the colour.
    static int CountNear(const FrameImage& frame, const engine::SceneObject& object,
                         engine::Color colour) {
        // Whatever is drawn within the rect counts, be it the object itself, a child or something
        // lying over it. The rect is not clipped to the window, so the object should be wholly on
        // the screen.
        const engine::Rect rect = object.GetComponent<engine::RectTransform>()->ScreenRect();
        int count = 0;
        for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y)
            for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x)
                count += testing::Near(frame.At(x, y), colour, 24) ? 1 : 0;
        return count;
    }

    content::GameContent game = content::LoadGameContent();
    Kel::Managers::MenuManager* menu = nullptr;
};

TEST_F(MenuScreenshotTest,
       TheGamePanelShowsOverTheLevelTheWinPanelReplacesItAndTheCircleCoversTheChange) {
    ASSERT_NE(menu, nullptr);
    const engine::Color gold{1.0f, 0.78f, 0.22f, 1.0f};
    const engine::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    const engine::Color green{0.3f, 0.76f, 0.36f, 1.0f};
    Kel::Managers::Menu::GamePanel& panel = *menu->GamePanel();
    // The disc is reached as the parent of its number. The reference is used again after the
    // change of level, so the panel has to outlive that change.
    const engine::SceneObject& levelDisc = *panel.levelText->Owner().Parent();

    // The first level has loaded and waits for the hold: numbers at the top, the hint below.
    const FrameImage waiting = Play(1.5f);
    EXPECT_EQ(panel.levelText->String(), "1");
    const engine::Rect disc = levelDisc.GetComponent<engine::RectTransform>()->ScreenRect();
    // Screen y grows downwards, so the sum is the disc's lower edge, which must lie in the top
    // fifth of the window.
    EXPECT_LT(disc.y + disc.height, Height * 0.2f) << "the level number sits at the top";
    // Probed well below the centre, so that the strokes of the number do not decide the colour.
    EXPECT_TRUE(testing::Near(PixelIn(waiting, levelDisc, 0.5f, 0.85f), gold, 8));
    const engine::SceneObject& hint = *menu->tutorial;
    EXPECT_GT(CountNear(waiting, hint, white), 200) << "the hold hint is written out";

    // Won: a second later the win panel fades in over the dimmed level, its button green.
    Kel::Managers::Events::EventRunner::LevelSuccess();
    // These 96 frames leave about 0.6 s after that second for the fade, which must be over by
    // then: the button's green is later matched within 8.
    const FrameImage won = Play(1.6f);
    // For a colour that must be absent the wider tolerance is the stricter one: 24 also refuses a
    // shade still close to gold, which 8 would let through.
    EXPECT_FALSE(testing::Near(PixelIn(won, levelDisc, 0.5f, 0.85f), gold, 24))
        << "the game panel has gone";
    const engine::SceneObject& winPanel = menu->SuccessPanel()->Owner();
    const engine::SceneObject* button = nullptr;
    // The button is found by its object's name, so renaming that object stops the test at the
    // assertion below. The callback answers true until the match and false from then on.
    winPanel.VisitTree(false, [&](const engine::SceneObject& object) {
        if (object.Name() == "NEXT LEVEL")
            button = &object;
        return button == nullptr;
    });
    ASSERT_NE(button, nullptr);
    const engine::Rect buttonRect = button->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_GT(buttonRect.y, Height * 0.5f) << "the button is in the lower half";
    EXPECT_LT(buttonRect.y + buttonRect.height, static_cast<float>(Height));
    // The probe is close to the left edge, away from the label in the middle of the button.
    EXPECT_TRUE(testing::Near(PixelIn(won, *button, 0.08f, 0.5f), green, 8));
    EXPECT_GT(CountNear(won, *button, white), 100) << "its label is written on it";

    // Its press closes the circle over the whole screen, and the next level opens it again.
    const engine::Color night{0.05f, 0.06f, 0.1f, 1.0f};
    const engine::Vector2 press = buttonRect.Center();
    // Both events are pushed before another frame runs, at the same point and with the same
    // pointer id, which makes them one tap.
    runtime.Pointer().Push({engine::PointerPhase::Down, press, 0});
    runtime.Pointer().Push({engine::PointerPhase::Up, press, 0});
    // Fifteen frames catch the circle half way: the corners are already dark and the middle is
    // still open. A change to the speed of the closing has to keep this moment between the two
    // states.
    const FrameImage closing = Play(0.25f);
    EXPECT_FALSE(testing::Near(closing.At(Width / 2, Height / 2), night, 24))
        << "the middle closes last";
    EXPECT_TRUE(testing::Near(closing.At(2, 2), night, 8)) << "the corners close first";
    // Eighteen more frames, 0.55 s after the press in all, and the middle must be covered too.
    const FrameImage closed = Play(0.3f);
    // The centre and two opposite corners stand for the whole screen. Width - 3 is two pixels in
    // from the last column, just as 2 is from the first.
    for (const auto& [x, y] :
         {std::pair{Width / 2, Height / 2}, std::pair{2, 2}, std::pair{Width - 3, Height - 3}})
        EXPECT_TRUE(testing::Near(closed.At(x, y), night, 8)) << x << ", " << y;
    const FrameImage next = Play(2.0f);
    EXPECT_EQ(panel.levelText->String(), "2");
    EXPECT_TRUE(testing::Near(PixelIn(next, levelDisc, 0.5f, 0.85f), gold, 8));
    EXPECT_FALSE(testing::Near(next.At(2, Height - 3), night, 24)) << "the circle is open";

    // Holding starts the level: the restart button and the progress bars come up.
    const engine::Vector2 field{Width / 2.0f, Height * 0.6f};
    // The pointer stays down through the next 30 frames, since it is the hold that starts the
    // level. The release is pushed after the picture has been taken.
    runtime.Pointer().Push({engine::PointerPhase::Down, field, 0});
    const FrameImage playing = Play(0.5f);
    runtime.Pointer().Push({engine::PointerPhase::Up, field, 0});
    EXPECT_TRUE(panel.restartButton->ActiveInHierarchy());
    EXPECT_GT(CountNear(playing, *panel.restartButton, white), 50) << "the restart arrow";
    const Kel::Bowline::LevelInfoPanel& info = *menu->LevelInfoPanel;
    EXPECT_EQ(info.WaveText->String(), "Wave 1");
    EXPECT_GT(CountNear(playing, info.WaveText->Owner(), white), 50) << "the wave is written";
}

// Before the first press the upgrade buttons are drawn over the field, dimmed while the money
// is short; a tap buys, and the first press on the field takes the row away.
TEST_F(MenuScreenshotTest, TheUpgradeButtonsShowBeforeTheFirstPressDimmedWhenTheyCannotBeBought) {
    using Kel::GameMechanics::IncrementalIdle::UpgradeButton;
    ASSERT_NE(menu, nullptr);
    const auto* upgrades = MainManager::Instance()->UpgradePanel.Get();
    ASSERT_NE(upgrades, nullptr);
    const engine::Color green{0.3f, 0.76f, 0.36f, 1.0f};
    const engine::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    // The plate is the parent of the price text, so its rect takes in both the button's colour and
    // the writing on it.
    const auto plateOf = [](const UpgradeButton& button) -> const engine::SceneObject& {
        return *button.price->Owner().Parent();
    };

    const FrameImage poor = Play(1.5f);
    ASSERT_TRUE(upgrades->Owner().ActiveInHierarchy());
    // Besides checking the row, this makes the index used for the tap further down valid.
    ASSERT_EQ(upgrades->upgradeButtons.size(), 3u);
    for (const auto& button : upgrades->upgradeButtons)
        EXPECT_LT(CountNear(poor, plateOf(*button), green), 50) << button->item->name;

    // The order matters: first the money, then the buttons set up anew, then the picture, which
    // must show them as affordable with the new sum.
    Kel::Managers::Events::EventRunner::EarnCurrency(0, 1000, false);
    MainManager::Instance()->UpgradePanel->InitializeUpgrade();
    const FrameImage rich = Play(0.1f);
    for (const auto& button : upgrades->upgradeButtons) {
        // The gap between fewer than 50 green pixels when poor and more than 500 when rich keeps a
        // few stray pixels from deciding the result.
        EXPECT_GT(CountNear(rich, plateOf(*button), green), 500) << button->item->name;
        EXPECT_GT(CountNear(rich, button->price->Owner(), white), 30) << "the price is written";
    }

    const UpgradeButton& damage = *upgrades->upgradeButtons[1];
    const engine::Vector2 tap =
        damage.Owner().GetComponent<engine::RectTransform>()->ScreenRect().Center();
    runtime.Pointer().Push({engine::PointerPhase::Down, tap, 0});
    runtime.Pointer().Push({engine::PointerPhase::Up, tap, 0});
    Play(0.1f);
    EXPECT_EQ(damage.level->String(), "1");

    const engine::Vector2 field{Width / 2.0f, Height * 0.6f};
    runtime.Pointer().Push({engine::PointerPhase::Down, field, 0});
    const FrameImage playing = Play(0.3f);
    runtime.Pointer().Push({engine::PointerPhase::Up, field, 0});
    EXPECT_FALSE(upgrades->Owner().ActiveInHierarchy());
    // The hidden plate's rect still tells where it was, so this looks at what is now drawn in that
    // place.
    EXPECT_LT(CountNear(playing, plateOf(damage), green), 50) << "the row has gone";
}

// A level-up over a level in play: two cards with their picture, name and values over the
// stopped game; a press on one takes its skill, whose symbol then shows in the skill row.
TEST_F(MenuScreenshotTest, TheLevelUpCardsAreDrawnOverTheStoppedGameAndAPressTakesOne) {
    ASSERT_NE(menu, nullptr);
    const engine::Color gold{1.0f, 0.78f, 0.22f, 1.0f};
    const engine::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    const engine::Color card{0.12f, 0.15f, 0.25f, 1.0f};
    Play(1.5f);
    const engine::Vector2 field{Width / 2.0f, Height * 0.6f};
    // A short hold of six frames starts the level. The pointer is then released and the game runs
    // on for half a second, so no press is left over when the cards appear.
    runtime.Pointer().Push({engine::PointerPhase::Down, field, 0});
    Play(0.1f);
    runtime.Pointer().Push({engine::PointerPhase::Up, field, 0});
    Play(0.5f);

    auto* level = Kel::Bowline::GameClassesReferences::Instance.Get();
    ASSERT_NE(level, nullptr);
    level->SkillManager->LevelUp();
    const FrameImage shown = Play(0.5f);
    // The steps still pass 1/60 s each, but the game's own time must stand still. The cards
    // therefore have to become visible without relying on scaled time.
    EXPECT_FLOAT_EQ(runtime.GetTime().TimeScale(), 0.0f);
    Kel::Bowline::CardPanel& panel = *menu->CardPanel;
    for (const Kel::Bowline::SkillCard* face :
         {panel.leftSkillCard.Get(), panel.rightSkillCard.Get()}) {
        const engine::SceneObject& object = face->Owner();
        EXPECT_TRUE(testing::Near(PixelIn(shown, object, 0.5f, 0.97f), card, 10))
            << object.Name() << ": the card's plate";
        EXPECT_GT(CountNear(shown, face->SkillName->Owner(), white), 60)
            << object.Name() << ": the skill's name is written";
        EXPECT_GT(CountNear(shown, face->SkillInfo1->Owner(), white), 30)
            << object.Name() << ": its first value";
        // The level is looked for in the dark colour of the card instead of white, and a single
        // matching pixel is enough.
        EXPECT_GT(CountNear(shown, face->SkillLevelText->Owner(), card), 0);
        // Which skill is offered is not fixed here, so the picture's own colour is not checked,
        // just that its centre differs clearly from the plate.
        const FrameImage::Pixel picture = PixelIn(shown, face->CardImage->Owner(), 0.5f, 0.5f);
        EXPECT_FALSE(testing::Near(picture, card, 24)) << object.Name() << ": its picture";
    }
    EXPECT_GT(CountNear(shown, panel.leftSkillCard->Owner(), gold), 100) << "badge and hint";

    // Remembered before the press, so that the later check concerns the skill that was on offer,
    // whatever the card refers to by then.
    Kel::Bowline::Skills* picked = panel.leftSkillCard->TargetSkill.Get();
    ASSERT_NE(picked, nullptr);
    const engine::Vector2 press =
        panel.leftSkillCard->Owner().GetComponent<engine::RectTransform>()->ScreenRect().Center();
    // Unlike the taps in the other tests, press and release are two frames apart here, so the game
    // steps with the pointer down.
    runtime.Pointer().Push({engine::PointerPhase::Down, press, 0});
    Play(1.0f / 30.0f);
    runtime.Pointer().Push({engine::PointerPhase::Up, press, 0});
    const FrameImage after = Play(0.6f);
    EXPECT_TRUE(picked->Active) << "the press took the card's skill";
    EXPECT_FLOAT_EQ(runtime.GetTime().TimeScale(), 1.0f);
    const engine::SceneObject& slot = menu->SkillPanel->SkillSymbols[0]->Owner();
    ASSERT_TRUE(slot.ActiveInHierarchy());
    EXPECT_FALSE(testing::Near(PixelIn(after, slot, 0.5f, 0.5f), card, 24))
        << "the skill's symbol in the row";
}

} // namespace
} // namespace app

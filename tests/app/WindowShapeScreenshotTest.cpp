/*
 * Runs the real game in one window and resizes it through a list of shapes, twice. The first pass
 * compares layout rectangles with the play area and samples pixels of the captured frame for the
 * plates, the sky in the margins and the field. The second pass starts a scene change, stops the
 * clock while the circle is shut and counts pixels that are not its colour. Both passes resize
 * first, then play a few frames so that layout and drawing catch up, and only then read the
 * picture. The order of the passes matters, since the first needs the running game.
 */
#include "WindowFixture.h"

#include "content/GameScenes.h"
#include "core/EventRunner.h"
#include "core/MainManager.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/PlayArea.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/ColorController.h"
#include "ui/CurrencyUI.h"
#include "ui/GamePanel.h"
#include "ui/MenuManager.h"
#include "ui/PanelManager.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace app {
namespace {

using Kel::Managers::MainManager;

// Window size in pixels; Resize expects the screen and the drawable to reach exactly these
// numbers.
struct Shape {
    int width;
    int height;
};

// Phones, a tall strip, a small landscape window and a full-HD screen.
constexpr Shape Shapes[] = {{360, 640}, {540, 960}, {390, 844},  {1080, 2400},
                            {300, 900}, {800, 600}, {1920, 1080}};

/// The real game in one window that takes every shape in turn, a few frames each.
class WindowShapeScreenshotTest : public testing::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // The base SetUp can skip or fail without leaving this function, and the scenes are of no
        // use without a window.
        if (IsSkipped() || HasFatalFailure())
            return;
        content::RegisterGameScenes(runtime.Scenes(), game);
    }

    FrameImage Play(int frames) {
        // Starts at 1 because StepAndCapture steps the last frame itself: Play(3) is two plain
        // steps and one that is captured.
        for (int i = 1; i < frames; ++i)
            runtime.Step(1.0f / 60.0f);
        return StepAndCapture();
    }

    /// Resizes the window and waits for the screen to follow.
    ::testing::AssertionResult Resize(Shape shape) {
        SDL_SetWindowSize(window->Handle(), shape.width, shape.height);
        for (int i = 0; i < 50; ++i) {
            // Checked before a frame is run, so a window that already has the shape, such as the
            // first 360 × 640, passes at once. The screen size and the drawable are both compared,
            // because layout follows one and the captured picture the other.
            if (engine::Screen::Width() == shape.width &&
                engine::Screen::Height() == shape.height &&
                window->DrawableWidth() == shape.width && window->DrawableHeight() == shape.height)
                return ::testing::AssertionSuccess();
            loop->RunFrame();
        }
        return ::testing::AssertionFailure()
               << "the window stays " << window->DrawableWidth() << "x" << window->DrawableHeight();
    }

    static engine::Rect RectOf(const engine::SceneObject& object) {
        return object.GetComponent<engine::RectTransform>()->ScreenRect();
    }
    static bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
        // Half a pixel of slack on each side absorbs rounding in the scaled layout.
        return inner.XMin() >= outer.XMin() - 0.5f && inner.XMax() <= outer.XMax() + 0.5f &&
               inner.YMin() >= outer.YMin() - 0.5f && inner.YMax() <= outer.YMax() + 0.5f;
    }

    // Loaded when the fixture is constructed, so it is ready before SetUp registers the scenes
    // with it.
    content::GameContent game = content::LoadGameContent();
};

TEST_F(WindowShapeScreenshotTest, EveryShapeKeepsThePlayAreaWholeAndTheCircleCoversTheWindow) {
    // A long game: a five-digit level and seven-digit money must still fit their plates.
    runtime.Preferences().SetInt("Level", 99'998);
    // The level is stored before the start so that the game begins with it: 99998 shows as 99999,
    // and the one after it as 100K.
    content::StartGame(runtime.Scenes());
    Kel::Managers::MenuManager* menu = MainManager::Instance()->MenuManager();
    ASSERT_NE(menu, nullptr);
    // 90 steps of 1/60 s give the game 1.5 s to settle before the money is added.
    Play(90);
    Kel::Managers::Events::EventRunner::EarnCurrency(0, 9'999'999, false);
    Play(2);
    Kel::Managers::Menu::GamePanel& panel = *menu->GamePanel();
    ASSERT_EQ(panel.levelText->String(), "99999");
    ASSERT_EQ(panel.nextLevelText->String(), "100K");
    ASSERT_FALSE(panel.currencyPanels.empty());
    // rfind with position 0 finds the number only at the very start, so this tests a prefix and
    // lets other text follow it.
    ASSERT_EQ(panel.currencyPanels[0]->currencyAmountText->String().rfind("9999999", 0), 0u);
    const ColorController* sky = runtime.Scenes().FindFirst<ColorController>();
    ASSERT_NE(sky, nullptr);

    // The parents of the texts are measured, since the plate has to fit and not just its letters.
    // These references are taken once and used for each shape, so their objects must live through
    // the whole loop; they are not read after the scene change below.
    const engine::SceneObject& level = *panel.levelText->Owner().Parent();
    const engine::SceneObject& next = *panel.nextLevelText->Owner().Parent();
    const engine::SceneObject& money = panel.currencyParent->Owner();
    const engine::SceneObject& vibration = *panel.vibImage->Owner().Parent();
    const engine::SceneObject& failCard = *menu->FailPanel()->Owner().Children()[0];
    for (const Shape shape : Shapes) {
        SCOPED_TRACE(::testing::Message() << shape.width << "x" << shape.height);
        ASSERT_TRUE(Resize(shape));
        const FrameImage frame = Play(3);
        const engine::Rect window{0, 0, static_cast<float>(shape.width),
                                  static_cast<float>(shape.height)};
        // Worked out from the requested shape and then compared with the screen's own answer, so a
        // screen left at the previous size is noticed.
        const engine::Rect area = engine::PlayArea::In(window.Size());
        EXPECT_EQ(area, engine::Screen::PlayArea());

        // The counters and the field are in the play area, the plates apart from each other.
        for (const engine::SceneObject* part : {&level, &next, &money, &vibration})
            EXPECT_TRUE(Inside(RectOf(*part), area)) << part->Name() << " " << RectOf(*part);
        EXPECT_FALSE(RectOf(level).Overlaps(RectOf(next)));
        EXPECT_FALSE(RectOf(next).Overlaps(RectOf(money)));
        EXPECT_FALSE(RectOf(vibration).Overlaps(RectOf(level)));
        // A panel fits the window with room to spare.
        EXPECT_TRUE(Inside(RectOf(failCard), area)) << RectOf(failCard);
        const engine::Color gold{1.0f, 0.78f, 0.22f, 1.0f};
        // Sampled at 90 % of the disc's height, away from its centre: a disc 100 pixels tall
        // starting at y 20 is read at y 110.
        const engine::Rect disc = RectOf(level);
        EXPECT_TRUE(testing::Near(frame.At(static_cast<int>(disc.x + disc.width * 0.5f),
                                           static_cast<int>(disc.y + disc.height * 0.9f)),
                                  gold, 8))
            << "the level disc is drawn";

        // The margins are sky: at the window's height, the gradient's colour there.
        const auto skyAt = [&](int y) {
            // Rows count down from the top while the gradient runs up from the bottom, and the
            // half aims at the middle of the pixel. In a window 640 high, row 0 gives about 0.999,
            // almost the top colour, and row 639 about 0.001.
            const float up = 1.0f - (static_cast<float>(y) + 0.5f) / window.height;
            return engine::Color::Lerp(sky->bgBottomColor, sky->bgTopColor, up);
        };
        // Columns 1 and width - 2 lie in the margins only if these are at least two pixels wide. A
        // shape without side margins skips the check.
        if (area.x >= 2.0f) {
            for (const int y : {2, shape.height / 2, shape.height - 3})
                for (const int x : {1, shape.width - 2})
                    EXPECT_TRUE(testing::Near(frame.At(x, y), skyAt(y), 10)) << x << ", " << y;
        }
        // The same rule for margins above and below, with rows 1 and height - 2.
        if (area.y >= 2.0f) {
            for (const int y : {1, shape.height - 2})
                EXPECT_TRUE(testing::Near(frame.At(shape.width / 2, y), skyAt(y), 10))
                    << "above and below, row " << y;
        }
        // The field fills the middle of the play area, whatever the margins.
        const engine::Vector2 middle = area.Center();
        // The wide tolerance makes this strict: at least one channel must differ from the sky by
        // more than 24 of 255.
        EXPECT_FALSE(testing::Near(frame.At(static_cast<int>(middle.x), static_cast<int>(middle.y)),
                                   skyAt(static_cast<int>(middle.y)), 24));
    }

    // Closed, the circle hides every pixel of every shape; the stopped clock holds it shut.
    Kel::Managers::Events::EventRunner::LoadSceneStart(false);
    // 40 steps are about 0.67 s of game time in which the circle closes. Stopping the clock before
    // them would freeze it open.
    Play(40);
    runtime.GetTime().SetTimeScale(0.0f);
    const engine::Color night{0.05f, 0.06f, 0.1f, 1.0f};
    for (const Shape shape : Shapes) {
        SCOPED_TRACE(::testing::Message() << shape.width << "x" << shape.height);
        ASSERT_TRUE(Resize(shape));
        const FrameImage frame = Play(2);
        // Counting gives one failure with a total instead of one for each pixel; 1080 × 2400 alone
        // has 2592000 of them.
        int uncovered = 0;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x)
                uncovered += testing::Near(frame.At(x, y), night, 6) ? 0 : 1;
        EXPECT_EQ(uncovered, 0);
    }
}

} // namespace
} // namespace app

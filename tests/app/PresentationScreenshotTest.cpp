/*
 * Plays the game in a window and checks the sky's colour and the developer's overlay, by object
 * state and by pixels. The display options are reached through static calls and outlast a test, so
 * the fixture resets them on both sides of it. A test changes them before it calls Play, then
 * looks up the components in the scenes and compares their values with the captured frame.
 */
#include "WindowFixture.h"

#include "content/GameScenes.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/ColorController.h"
#include "presentation/DebugReadout.h"
#include "presentation/DisplayOptions.h"
#include "presentation/FPSDisplay.h"
#include "presentation/KelDebuggerCanvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace app {
namespace {

using Kel::Utility::Debugger::DebugReadout;

/// The real game in a window, checked for its sky and for the developer's overlay.
class PresentationScreenshotTest : public testing::WindowFixture {
protected:
    void SetUp() override {
        // Reset before the window and the scenes exist, so that they start from the defaults
        // whatever ran earlier.
        DisplayOptions::Reset();
        WindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        content::RegisterGameScenes(runtime.Scenes(), game);
        content::StartGame(runtime.Scenes());
    }
    void TearDown() override {
        WindowFixture::TearDown();
        // Also reached when an assertion ends a test early with the overlay still switched on.
        DisplayOptions::Reset();
    }
    FrameImage Play(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds * 60.0f));
        for (int i = 1; i < frames; ++i)
            runtime.Step(1.0f / 60.0f);
        return StepAndCapture();
    }
    /// How many pixels of a text's drawn rect are near the colour.
    static int CountNear(const FrameImage& frame, const engine::Text& text, engine::Color colour) {
        const engine::Rect rect = text.Owner().GetComponent<engine::RectTransform>()->ScreenRect();
        int count = 0;
        // The rect is clipped to the window: one at x = -5 with width 20 is read from column 0 to
        // 14, and one wholly outside counts 0.
        for (int y = std::max(0, static_cast<int>(rect.y));
             y < std::min(Height, static_cast<int>(rect.y + rect.height)); ++y)
            for (int x = std::max(0, static_cast<int>(rect.x));
                 x < std::min(Width, static_cast<int>(rect.x + rect.width)); ++x)
                count += testing::Near(frame.At(x, y), colour, 40) ? 1 : 0;
        return count;
    }

    content::GameContent game = content::LoadGameContent();
};

TEST_F(PresentationScreenshotTest, TheSkyIsTheGradientOfThePaletteAndNoOverlayShows) {
    const FrameImage frame = Play(2.0f);
    // Looked up after the capture with no step in between, so the easing colour is the one that
    // belongs to this frame.
    const ColorController* sky = runtime.Scenes().FindFirst<ColorController>();
    ASSERT_NE(sky, nullptr);
    // The top corner is sky, at the top colour being eased through the palette.
    EXPECT_TRUE(testing::Near(frame.At(1, 1), sky->bgTopColor, 12));
    EXPECT_NE(sky->bgTopColor, sky->bgBottomColor);
    const DebugReadout* readout = runtime.Scenes().FindFirst<DebugReadout>();
    ASSERT_NE(readout, nullptr);
    EXPECT_FALSE(readout->canvas->Owner().ActiveInHierarchy());
    EXPECT_FALSE(readout->frameTimings->ActiveInHierarchy());
}

TEST_F(PresentationScreenshotTest, AskedForThemTheOverlayAndTheFrameTimingsAreDrawn) {
    DisplayOptions::Current().debugOverlay = true;
    DisplayOptions::Current().frameTimings = true;
    const FrameImage frame = Play(2.0f);
    const DebugReadout* readout = runtime.Scenes().FindFirst<DebugReadout>();
    ASSERT_NE(readout, nullptr);
    ASSERT_FALSE(readout->canvas->texts.empty());
    const engine::Text& frameTime = *readout->canvas->texts.front();
    // The fixed step of 1/60 s is 16.67 ms, which makes the text exact and independent of the
    // machine's speed.
    EXPECT_EQ(frameTime.String(), "Frame time: 16.7 ms");
    EXPECT_GT(CountNear(frame, frameTime, {1.0f, 1.0f, 0.55f, 1.0f}), 20)
        << "the reading is written on the screen";
    const FPSDisplay* timings = runtime.Scenes().FindFirst<FPSDisplay>();
    ASSERT_NE(timings, nullptr);
    EXPECT_GT(CountNear(frame, *timings->label, {0.0f, 0.0f, 0.5f, 1.0f}), 20)
        << "the frame timings are written on the screen";

    // Switched off again, they are gone from the next picture.
    DisplayOptions::Current().debugOverlay = false;
    // Changed while the game is running, so the options must be followed from frame to frame and
    // not just at the start.
    DisplayOptions::Current().frameTimings = false;
    const FrameImage after = Play(0.1f);
    // The text's rect still marks the place to search. The bar is zero, so nothing behind the
    // overlay may come near its yellow.
    EXPECT_EQ(CountNear(after, frameTime, {1.0f, 1.0f, 0.55f, 1.0f}), 0);
}

} // namespace
} // namespace app

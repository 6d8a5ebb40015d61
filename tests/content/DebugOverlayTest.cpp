/*
 * Plays the game through PlayedGame and checks what the debug overlay and the frame timings show,
 * switched off and on. The switches live in DisplayOptions, which is shared by the whole process
 * like RenderSettings, so the fixture resets both around each test. A test starts the game, sets a
 * switch, steps frames so that it takes effect, and then reads the labels back from the scene.
 */
#include "content/DebugOverlay.h"

#include "content/PlayedGame.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "presentation/DebugReadout.h"
#include "presentation/DisplayOptions.h"
#include "presentation/DynamicResolution.h"
#include "presentation/FPSDisplay.h"
#include "presentation/KelDebuggerCanvas.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace content {
namespace {

using Kel::Utility::Debugger::DebugReadout;
using Kel::Utility::Debugger::KelDebuggerCanvas;

class DebugOverlayTest : public ::testing::Test {
protected:
    // `game` is built before this body runs, so the reset comes after its construction but before
    // a test calls Start.
    DebugOverlayTest() {
        DisplayOptions::Reset();
        engine::RenderSettings::Reset();
    }
    // Runs before `game` is destroyed, and leaves default settings for the next test in the
    // process.
    ~DebugOverlayTest() override {
        DisplayOptions::Reset();
        engine::RenderSettings::Reset();
    }
    DebugReadout& Readout() {
        DebugReadout* readout = game.runtime.Scenes().FindFirst<DebugReadout>();
        EXPECT_NE(readout, nullptr);
        return *readout;
    }
    // A copy of the labels as they are now, keyed by the name of the object that holds each; call
    // it again after a step to see new readings.
    std::map<std::string, std::string> Texts() {
        std::map<std::string, std::string> texts;
        for (const auto& text : Readout().canvas->texts)
            texts[text->Owner().Name()] = text->String();
        return texts;
    }

    Testing::PlayedGame game;
};

TEST_F(DebugOverlayTest, ANormalRunShowsNeitherTheOverlayNorTheTimings) {
    ASSERT_TRUE(game.Start());
    game.Run(1.0f);
    DebugReadout& readout = Readout();
    EXPECT_FALSE(readout.canvas->Owner().ActiveSelf());
    EXPECT_FALSE(readout.frameTimings->ActiveSelf());
    EXPECT_TRUE(readout.canvas->texts.empty()) << "nothing drawn while hidden";
    EXPECT_FALSE(readout.resolution->displayFPS);
    EXPECT_FLOAT_EQ(engine::RenderSettings::Current().RenderScale(), 1.0f)
        << "steady frames at the target leave the render scale alone";
}

TEST_F(DebugOverlayTest, AskedForItShowsTheReadingsOfThePlayedLevel) {
    ASSERT_TRUE(game.Start());
    DisplayOptions::Current().debugOverlay = true;
    game.Press();
    game.Run(4.0f); // the waves start with the first press
    // Letting go looses the volley; the single step after it updates the readings while the arrows
    // are still out.
    game.Release();
    game.Step();
    EXPECT_TRUE(Readout().canvas->Owner().ActiveInHierarchy());
    std::map<std::string, std::string> texts = Texts();
    // A frame lasts 1/60 s, which is 16.67 ms and shows as 16.7.
    EXPECT_EQ(texts["Frame time"], "Frame time: 16.7 ms");
    EXPECT_EQ(texts["Time scale"], "Time scale: 1.00");
    EXPECT_EQ(texts["Level"], "Level: 1");
    EXPECT_NE(texts["Enemies"], "Enemies: 0") << "the first wave is on the field";
    EXPECT_NE(texts["Arrows"], "Arrows: 0") << "a volley was just loosed";
    EXPECT_EQ(Readout().canvas->toggles.size(), 2u);
    EXPECT_EQ(Readout().canvas->progressBars.size(), 1u);

    // A time scale of 0 halts game time only, so the frame time below must not drop to zero.
    game.runtime.GetTime().SetTimeScale(0.0f);
    game.Step();
    EXPECT_EQ(Texts()["Time scale"], "Time scale: 0.00");
    EXPECT_EQ(Texts()["Frame time"], "Frame time: 16.7 ms") << "real time goes on";

    DisplayOptions::Current().debugOverlay = false;
    game.Step();
    EXPECT_FALSE(Readout().canvas->Owner().ActiveSelf());
}

TEST_F(DebugOverlayTest, TheFrameTimingsShowTheRateAndTheRenderScale) {
    ASSERT_TRUE(game.Start());
    DisplayOptions::Current().frameTimings = true;
    game.Run(1.0f);
    DebugReadout& readout = Readout();
    EXPECT_TRUE(readout.frameTimings->ActiveSelf());
    // This label can be compared exactly, unlike the average below, whose rate is cut and may lose
    // one.
    EXPECT_EQ(game.runtime.Scenes().FindFirst<FPSDisplay>()->label->String(), "16.7 ms (60 fps)");
    // The rate is cut to a whole number: 1 / (1/60 s) in floats may show as 59.
    const std::string label = readout.resolution->label->String();
    EXPECT_TRUE(label.starts_with("Average FPS : 59") || label.starts_with("Average FPS : 60"))
        << label;
    // The 1 is the full render scale, which steady frames leave untouched.
    EXPECT_TRUE(label.ends_with("\n Resolution : 1")) << label;
}

} // namespace
} // namespace content

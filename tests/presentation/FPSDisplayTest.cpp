/*
 * Feeds the same frames to FPSDisplay and FPSText, which each smooth the frame time and write it
 * to a Text of their own. Run steps the runtime by a fixed real time, and the tests read back both
 * the smoothed value and the wording.
 */
#include "presentation/FPSDisplay.h"
#include "presentation/FPSText.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace {

class FrameRateTextTest : public ::testing::Test {
protected:
    FrameRateTextTest() {
        engine::SceneObject* object = engine::CreateObject("Frame Rate");
        display = object->AddComponent<FPSDisplay>();
        display->label = object->AddComponent<engine::Text>();
        counter = engine::CreateObject("Counter")->AddComponent<Kel::Utility::FPSText>();
        counter->fpsText = counter->Owner().AddComponent<engine::Text>();
    }
    void Run(float seconds, int frames) {
        for (int i = 0; i < frames; ++i)
            runtime.Step(seconds);
    }

    engine::Runtime runtime;
    FPSDisplay* display = nullptr;
    Kel::Utility::FPSText* counter = nullptr;
};

// The smoothing starts at zero, and 400 frames are enough for that start to fade out. The later
// scales begin from the settled value and must not move it.
TEST_F(FrameRateTextTest, SmoothTheRealFrameTimeAtAnyTimeScale) {
    const float scales[] = {1.0f, 0.0f, 0.25f};
    for (float scale : scales) {
        SCOPED_TRACE(testing::Message() << "time scale " << scale);
        runtime.GetTime().SetTimeScale(scale);
        Run(1.0f / 60.0f, 400);
        EXPECT_NEAR(display->deltaTime, 1.0f / 60.0f, 1e-5f);
        EXPECT_EQ(display->label->String(), "16.7 ms (60 fps)");
    }
}

TEST_F(FrameRateTextTest, ASteadyRateShowsAsItselfEvenWhenTheGameIsFrozen) {
    runtime.GetTime().SetTimeScale(0.0f);
    // Starts the counter at the steady value, as three frames from zero would leave it far off.
    // 1/64 is exact in binary, so rounding up can't turn 64 into 65.
    counter->deltaTime = 1.0f / 64.0f;
    Run(1.0f / 64.0f, 3);
    EXPECT_EQ(counter->fpsText->String(), "64");
}

// From 0, a tenth of the way to 0.1 is 0.01, or 100 fps. The next frame adds a tenth of the
// remaining 0.09, giving 0.019, and 1 / 0.019 is about 52.6, shown as 53.
TEST_F(FrameRateTextTest, EachFrameMovesATenthOfTheWay) {
    Run(0.1f, 1);
    EXPECT_FLOAT_EQ(display->deltaTime, 0.01f);
    EXPECT_EQ(display->label->String(), "10.0 ms (100 fps)");
    EXPECT_EQ(counter->fpsText->String(), "100");
    Run(0.1f, 1);
    EXPECT_FLOAT_EQ(display->deltaTime, 0.019f);
    EXPECT_EQ(counter->fpsText->String(), "53") << "rounded up";
}

// A hidden label is left alone and shows the current frame time on its first frame back.
TEST_F(FrameRateTextTest, AHiddenLabelShowsTheCurrentTimeOnceShownAgain) {
    display->label->SetEnabled(false);
    Run(0.1f, 1);
    Run(1.0f / 60.0f, 400);
    EXPECT_EQ(display->label->String(), "");
    display->label->SetEnabled(true);
    // One frame has to be enough: smoothing afresh from zero would read 1.7 ms here.
    Run(1.0f / 60.0f, 1);
    EXPECT_EQ(display->label->String(), "16.7 ms (60 fps)");
}

} // namespace

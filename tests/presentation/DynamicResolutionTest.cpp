/*
 * Drives DynamicResolution with frames of chosen length and checks the render scale, the measured
 * rate and the label text that follow. The fixture fixes a target of 60 fps, a scale from 0.5 to
 * 1.0, steps of 0.1 and an interval of one second, and Run turns a rate and a duration into
 * runtime steps. Clock and scale carry over from one Run to the next within a test, so later
 * expectations build on earlier ones.
 */
#include "presentation/DynamicResolution.h"

#include "engine/render/RenderSettings.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class DynamicResolutionTest : public ::testing::Test {
protected:
    // The object stays inactive while the fields are filled in, so the component first becomes
    // active with its settings, range and interval in place.
    DynamicResolutionTest() {
        engine::SceneObject* object = engine::CreateObject("Performance");
        object->SetActive(false);
        resolution = object->AddComponent<DynamicResolution>();
        resolution->renderPipelineAsset = &settings;
        resolution->targetFrameRate = 60;
        resolution->minResolution = 0.5f;
        resolution->maxResolution = 1.0f;
        resolution->increment = 0.1f;
        resolution->updateInterval = 1.0f;
        object->SetActive(true);
    }
    /// Runs `seconds` of real time at `fps` frames per second.
    void Run(float fps, float seconds) {
        // Rounds to whole frames, halves upwards: 45 fps for 2.5 s is 112.5, so 113 frames run,
        // slightly more than the time asked for.
        for (int i = 0; i < static_cast<int>(std::lround(fps * seconds)); ++i)
            runtime.Step(1.0f / fps);
    }

    engine::Runtime runtime;
    engine::RenderSettings settings;
    DynamicResolution* resolution = nullptr;
};

TEST_F(DynamicResolutionTest, SetsTheTargetFrameRateAndStartsAtTheHighestScale) {
    runtime.Step(1.0f / 60.0f);
    EXPECT_EQ(runtime.GetTime().TargetFrameRate(), 60);
    EXPECT_FLOAT_EQ(resolution->currentResolution, 1.0f);
}

TEST_F(DynamicResolutionTest, StepsTheRenderScaleOncePerIntervalTowardsTheFrameRate) {
    const struct {
        float fps;
        float seconds;
        float expected;
    } steps[] = {
        {60.5f, 5.0f, 1.0f}, // within 1 of the target: never changes
        {45.0f, 2.5f, 0.7f}, // below: one step down per second (at 0, 1 and 2 s)
        {45.0f, 5.0f, 0.5f}, // and no further than the lowest scale
        {70.0f, 2.5f, 0.7f}, // above: back up, one step per second (at 13 and 14 s)
        {70.0f, 5.0f, 1.0f}, // and no further than the highest
    };
    // The rows form one continuous run and can't be reordered: the fourth expects 0.7 because it
    // climbs two steps from the 0.5 the third one ended on.
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << step.fps << " fps for " << step.seconds << " s");
        Run(step.fps, step.seconds);
        EXPECT_NEAR(resolution->currentResolution, step.expected, 1e-4f);
        EXPECT_NEAR(settings.RenderScale(), step.expected, 1e-4f);
    }
}

// Ten frames of 20 ms for each scale. At time scale 0 the scaled frame time is zero, and a rate
// divided out of it would not be finite.
TEST_F(DynamicResolutionTest, MeasuresFromRealTimeWhateverTheTimeScale) {
    const struct { float timeScale; } cases[] = {{1.0f}, {0.5f}, {0.0f}, {3.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "time scale " << c.timeScale);
        runtime.GetTime().SetTimeScale(c.timeScale);
        Run(50.0f, 0.2f);
        EXPECT_NEAR(resolution->averageFps, 50.0f, 0.01f);
        EXPECT_TRUE(std::isfinite(resolution->averageFps));
    }
}

// Four frames of 25 ms give 40 fps. The zero-length step offers nothing to divide by, so the
// average has to stay as it was.
TEST_F(DynamicResolutionTest, AFrameOfNoTimeKeepsTheLastMeasurement) {
    Run(40.0f, 0.1f);
    runtime.Step(0.0f);
    EXPECT_NEAR(resolution->averageFps, 40.0f, 0.01f);
}

TEST_F(DynamicResolutionTest, TheLabelShowsTheRateAndTheScaleOnlyWhenAsked) {
    auto* text = engine::CreateObject("Label")->AddComponent<engine::Text>();
    resolution->label = text;
    Run(32.0f, 0.5f);
    EXPECT_EQ(text->String(), "");
    resolution->displayFPS = true;
    runtime.Step(1.0f / 32.0f);
    EXPECT_EQ(text->String(), "Average FPS : 32\n Resolution : 0.9")
        << "the rate is cut to a whole number, the scale written as it is";
    // Three more intervals take the scale from 0.9 to 0.6. Comparing the text is stricter than a
    // tolerance, since a small rounding error could show up as extra digits.
    Run(32.0f, 3.0f);
    EXPECT_EQ(text->String(), "Average FPS : 32\n Resolution : 0.6") << "steps do not drift";

    // Hidden, the label keeps its text; shown again, it reads as it would have.
    text->Owner().SetActive(false);
    // One more interval passes in this second, so the scale falls from 0.6 to 0.5 while the label
    // is hidden. The old text stays until the frame after it is shown again.
    Run(20.0f, 1.0f);
    EXPECT_EQ(text->String(), "Average FPS : 32\n Resolution : 0.6");
    text->Owner().SetActive(true);
    runtime.Step(1.0f / 20.0f);
    EXPECT_EQ(text->String(), "Average FPS : 20\n Resolution : 0.5");
}

} // namespace

/*
 * Checks the slowing of game time to a stop and its return to normal speed. StopTime and
 * NormalTime only begin a change, which the runtime's frames then carry out, so a test calls one,
 * steps some frames and reads the time scale.
 */
#include "game/enemies/TimeManager.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

namespace Kel::Bowline {
namespace {

constexpr float Frame = 0.05f;

class TimeManagerTest : public ::testing::Test {
protected:
    float Scale() { return runtime.GetTime().TimeScale(); }
    /// Steps whole frames of real time.
    void Run(float seconds) {
        // Rounds to the nearest whole frame; plain truncation could lose one when the division
        // comes out just under, as 14.999 for 0.75 / 0.05.
        const int frames = static_cast<int>(seconds / Frame + 0.5f);
        for (int i = 0; i < frames; ++i)
            runtime.Step(Frame);
    }

    engine::Runtime runtime;
    // Declared after `runtime`, because members are initialised in this order and creating an
    // object needs a running runtime.
    TimeManager* time = engine::CreateObject("Managers")->AddComponent<TimeManager>();
};

TEST_F(TimeManagerTest, StopTimeReachesZeroInOneAndAHalfRealSecondsDespiteItsOwnSlowDown) {
    // The change counts real time: in game time it would slow itself down more and more and not be
    // done by 1.5 s.
    time->StopTime();
    Run(0.75f);
    const float halfway = Scale();
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 1.0f);
    EXPECT_FLOAT_EQ(halfway, time->timeValue);
    Run(0.70f);
    EXPECT_GT(Scale(), 0.0f) << "still stopping just before 1.5 s";
    Run(0.05f);
    EXPECT_FLOAT_EQ(Scale(), 0.0f);

    // Stopped game time stays stopped while real time goes on.
    const double frozenAt = runtime.GetTime().GameTime();
    Run(1.0f);
    EXPECT_DOUBLE_EQ(runtime.GetTime().GameTime(), frozenAt);
}

TEST_F(TimeManagerTest, NormalTimeAfterAFullStopRestoresNormalSpeedInAThirdOfASecond) {
    time->StopTime();
    Run(1.5f);
    ASSERT_FLOAT_EQ(Scale(), 0.0f);
    time->NormalTime();
    // Five frames are not enough; the sixth, at 0.3 s, reaches full speed.
    Run(0.25f);
    EXPECT_GT(Scale(), 0.0f);
    EXPECT_LT(Scale(), 1.0f);
    Run(0.05f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(TimeManagerTest, NormalTimeInterruptingAStopResumesFromTheValueReached) {
    time->StopTime();
    Run(0.75f);
    const float reached = Scale();
    ASSERT_LT(reached, 1.0f);
    time->NormalTime();
    runtime.Step(Frame);
    EXPECT_GE(Scale(), reached) << "rises from where the slow-down was, without a jump to 0";
    EXPECT_LT(Scale(), 1.0f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    // Leads past 1.5 s after StopTime, when the first change would have reached 0.
    Run(1.0f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f) << "the interrupted slow-down no longer writes";
}

TEST_F(TimeManagerTest, NormalTimeWhileRunningNormallyKeepsTheScaleAtOne) {
    time->NormalTime();
    // Looks at each of 8 frames, 0.4 s in all, so a dip during the 0.3 s change would be caught.
    for (int i = 0; i < 8; ++i) {
        runtime.Step(Frame);
        EXPECT_FLOAT_EQ(Scale(), 1.0f) << "frame " << i;
    }
}

} // namespace
} // namespace Kel::Bowline

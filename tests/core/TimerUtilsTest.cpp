/*
 * Checks delayed and repeating calls by stepping a runtime in fixed frames of 0.25 s and counting
 * what was called. Calls worth 100 mark the ones that must not happen.
 */
#include "core/TimerUtils.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

namespace CoreTests {
namespace {

using Kel::Utility::TimerUtils;

class TimerUtilsTest : public ::testing::Test {
protected:
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            runtime.Step(0.25f);
    }

    engine::Runtime runtime;
    int calls = 0;
};

TEST_F(TimerUtilsTest, DelayCallsOnceAndDisposingFirstCancels) {
    TimerUtils::Delay(1, [&] { ++calls; });
    engine::Subscription cancelled = TimerUtils::Delay(1, [&] { calls += 100; });
    // Three frames make 0.75 s, short of the 1 s delay, so the second call can still be cancelled.
    Run(3);
    EXPECT_EQ(calls, 0);
    cancelled.Dispose();
    Run(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimerUtilsTest, IntervalRepeatsUntilDisposed) {
    engine::Subscription every = TimerUtils::Interval(0.5, [&] { ++calls; });
    // Six frames make 1.5 s, which is three periods of 0.5 s.
    Run(6);
    EXPECT_EQ(calls, 3);
    every.Dispose();
    Run(6);
    EXPECT_EQ(calls, 3);
}

TEST_F(TimerUtilsTest, TiedCallsEndWhenTheirObjectIsDestroyedNotWhenItSleeps) {
    engine::SceneObject* turret = engine::CreateObject("turret");
    engine::SceneObject* saw = engine::CreateObject("saw");
    TimerUtils::Interval(
        0.5, [&] { ++calls; }, turret);
    TimerUtils::Delay(
        1, [&] { calls += 100; }, saw);
    turret->SetActive(false);
    // 0.5 s: one interval passes although the turret is inactive, and the delay is only half over.
    Run(2);
    EXPECT_EQ(calls, 1);

    engine::Destroy(turret);
    engine::Destroy(saw);
    Run(8);
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace CoreTests

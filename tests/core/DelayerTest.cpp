/*
 * Checks that delayed calls run once, in game time, and can be cancelled by identifier. The
 * fixture's runtime is stepped by hand, mostly in frames of 0.25 s, so the frame on which a call
 * falls due can be worked out. Actions raise a shared counter, and FramesUntilCalled steps until
 * it is above zero, so it has to be zero when the wait begins.
 */
#include "core/Delayer.h"

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/runtime/Runtime.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>

namespace CoreTests {
namespace {

using Kel::Utility::Delayer;

bool IsCancelled(std::int32_t id) {
    const auto& list = Delayer::CancelledDelays();
    return std::find(list.begin(), list.end(), id) != list.end();
}

class DelayerTest : public ::testing::Test {
protected:
    /// Steps frames of 0.25 s of real time until the call has run; the frames it took.
    int FramesUntilCalled(int limit = 100) {
        for (int frame = 1; frame <= limit; ++frame) {
            runtime.Step(0.25f);
            if (calls > 0)
                return frame;
        }
        return -1;
    }

    engine::Runtime runtime;
    int calls = 0;
};

TEST_F(DelayerTest, RunsOnceOnTheFirstFrameAtOrAfterTheDelayInGameTime) {
    struct Case {
        float timeScale;
        // The delay divided by the game time of one frame: 2 / (0.25 * 0.5) is 16 frames at half
        // speed, and 2 / (0.25 * 2) is 4 at double speed.
        int frames;
    } cases[] = {{1.0f, 8}, {0.5f, 16}, {2.0f, 4}};
    for (const Case& c : cases) {
        calls = 0;
        runtime.GetTime().SetTimeScale(c.timeScale);
        const double start = runtime.GetTime().GameTime();
        Delayer::Delay(2, [&] { ++calls; });
        EXPECT_EQ(FramesUntilCalled(), c.frames) << "time scale " << c.timeScale;
        EXPECT_GE(runtime.GetTime().GameTime(), start + 2);
        for (int i = 0; i < 10; ++i)
            runtime.Step(0.25f);
        EXPECT_EQ(calls, 1) << "time scale " << c.timeScale;
    }
}

TEST_F(DelayerTest, ATimeScaleOfZeroHoldsTheCallUntilTimeRunsAgain) {
    Delayer::Delay(0.5, [&] { ++calls; });
    runtime.GetTime().SetTimeScale(0);
    // Ten seconds of real time pass but no game time, so the delay of 0.5 s still needs its two
    // full frames afterwards.
    for (int i = 0; i < 40; ++i)
        runtime.Step(0.25f);
    EXPECT_EQ(calls, 0);
    runtime.GetTime().SetTimeScale(1);
    EXPECT_EQ(FramesUntilCalled(), 2);
}

TEST_F(DelayerTest, ANonPositiveDurationRunsBeforeDelayReturns) {
    for (double duration : {0.0, -1.0}) {
        calls = 0;
        Delayer::Delay(duration, [&] { ++calls; });
        EXPECT_EQ(calls, 1) << duration;
    }
    Delayer::Delay(0, nullptr); // no action: nothing to run
}

TEST_F(DelayerTest, ACancelledCallDoesNotRunAndItsIdentifierIsThenForgotten) {
    const std::int32_t id = Delayer::Delay(1, [&] { ++calls; });
    Delayer::CancelDelay(id);
    Delayer::CancelDelay(id);
    // Cancelling twice records the identifier once. The call would be due after four frames; by
    // the end of eight its record is gone too.
    EXPECT_EQ(std::count(Delayer::CancelledDelays().begin(), Delayer::CancelledDelays().end(), id),
              1);
    for (int i = 0; i < 8; ++i)
        runtime.Step(0.25f);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(IsCancelled(id));
}

TEST_F(DelayerTest, AnIdentifierCancelledAfterItsCallRanStaysRecorded) {
    const std::int32_t id = Delayer::Delay(0.25, [&] { ++calls; });
    EXPECT_EQ(FramesUntilCalled(), 1);
    // Nothing waits under this identifier any more, so no due call comes along to remove the
    // record.
    Delayer::CancelDelay(id);
    EXPECT_TRUE(IsCancelled(id));
    runtime.Step(0.25f);
    EXPECT_TRUE(IsCancelled(id));
}

TEST_F(DelayerTest, ACancelledIdentifierIsNeverHandedOut) {
    engine::Random::Shared().Seed(20240611);
    // A copy of the shared generator has the same state, so drawing from it foretells the next two
    // identifiers without moving the shared one on.
    engine::Random peek = engine::Random::Shared();
    const std::int32_t next = peek.Range(0, std::numeric_limits<std::int32_t>::max());
    const std::int32_t afterThat = peek.Range(0, std::numeric_limits<std::int32_t>::max());
    Delayer::CancelDelay(next); // cancelled before it was ever used

    const std::int32_t id = Delayer::Delay(1, [&] { ++calls; });
    // The first draw is recorded as cancelled and is passed over, so the second one is handed out.
    EXPECT_NE(id, next);
    EXPECT_EQ(id, afterThat);
    EXPECT_GE(id, 0);
    EXPECT_TRUE(IsCancelled(next));
    EXPECT_EQ(FramesUntilCalled(), 4);
}

TEST_F(DelayerTest, AFailingActionIsLoggedAndOtherCallsStillRun) {
    engine::LogCapture log;
    // Both calls are due on the same frame and the throwing one was added first, so the count
    // shows that its exception did not stop the other.
    Delayer::Delay(0.25, [] { throw std::runtime_error("quiver empty"); });
    Delayer::Delay(0.25, [&] { ++calls; });
    EXPECT_EQ(FramesUntilCalled(), 1);
    EXPECT_TRUE(log.Contains("quiver empty", engine::LogLevel::Error));
}

TEST_F(DelayerTest, ManyCallsWaitSideBySide) {
    std::vector<int> order;
    Delayer::Delay(0.75, [&] { order.push_back(3); });
    Delayer::Delay(0.25, [&] { order.push_back(1); });
    Delayer::Delay(0.5, [&] { order.push_back(2); });
    for (int i = 0; i < 4; ++i)
        runtime.Step(0.25f);
    // The calls were added as 3, 1, 2 and fall due on those very frames, so the due time sets the
    // order, not the order of adding.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

} // namespace
} // namespace CoreTests

#include "app/FramePacer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace app {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

const Clock::time_point T0 = Clock::time_point{} + std::chrono::hours(1);

TEST(FramePacer, LeavesPacingToTheDisplayOrToNobody) {
    struct Case {
        int targetFrameRate;
        int vSyncCount;
    };
    for (const Case c : {Case{60, 1}, Case{30, 2}, Case{-1, 0}, Case{0, 0}}) {
        FramePacer pacer;
        EXPECT_EQ(pacer.NextFrameStart(T0, T0 + milliseconds(2), c.targetFrameRate, c.vSyncCount),
                  std::nullopt)
            << c.targetFrameRate << " fps, vsync " << c.vSyncCount;
    }
}

TEST(FramePacer, KeepsTheCadenceOfTheTargetRate) {
    FramePacer pacer;
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
    // A quick frame waits out the rest of its period.
    auto next = pacer.NextFrameStart(T0, T0 + milliseconds(5), 60, 0);
    ASSERT_TRUE(next);
    EXPECT_EQ(*next, T0 + period);
    // The sleep overran by a little: the next frame is still due one period after the last
    // due time, so the rate does not drift.
    const auto late = *next + microseconds(300);
    next = pacer.NextFrameStart(late, late + milliseconds(4), 60, 0);
    ASSERT_TRUE(next);
    EXPECT_EQ(*next, T0 + 2 * period);
}

TEST(FramePacer, ASlowFrameGoesOnAtOnceAndALongStallStartsAfresh) {
    FramePacer pacer;
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
    // Slower than the rate, but within a frame of it: no wait, the cadence holds.
    EXPECT_EQ(pacer.NextFrameStart(T0, T0 + milliseconds(20), 60, 0), std::nullopt);
    auto next = pacer.NextFrameStart(T0 + milliseconds(20), T0 + milliseconds(22), 60, 0);
    ASSERT_TRUE(next);
    EXPECT_EQ(*next, T0 + 2 * period);
    // A stall of many frames: no burst of frames to catch up, the schedule restarts from now.
    const auto stalled = *next + milliseconds(500);
    EXPECT_EQ(pacer.NextFrameStart(*next, stalled, 60, 0), std::nullopt);
    next = pacer.NextFrameStart(stalled, stalled + milliseconds(1), 60, 0);
    ASSERT_TRUE(next);
    EXPECT_EQ(*next, stalled + period);
}

TEST(FramePacer, FollowsAChangeOfTargetRate) {
    FramePacer pacer;
    ASSERT_TRUE(pacer.NextFrameStart(T0, T0 + milliseconds(1), 60, 0));
    // Vertical sync switched on and off again: the old schedule is forgotten.
    EXPECT_EQ(pacer.NextFrameStart(T0 + milliseconds(17), T0 + milliseconds(18), 60, 1),
              std::nullopt);
    const auto start = T0 + milliseconds(40);
    auto next = pacer.NextFrameStart(start, start + milliseconds(1), 30, 0);
    ASSERT_TRUE(next);
    EXPECT_EQ(*next, start + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(1.0 / 30.0)));
}

} // namespace
} // namespace app

/*
 * Runs timers through a whole Runtime: a test starts a timer, steps frames of a chosen length and
 * compares how often and when its action ran. Most frames last a quarter of a second, which a
 * float holds exactly, so a due time falls right on a frame. Scaled time, disposal, ties to scene
 * objects, reused handle slots, nested timers and long frames each get a test. Where links or
 * active timers are counted, the counts show that an ended timer leaves nothing behind.
 */
#include "engine/timers/TimerManager.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/detail/ObjectLinks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace engine {
namespace {

class TimerTest : public ::testing::Test {
protected:
    Runtime runtime;
    // Bound from runtime, so it has to stay declared below it.
    TimerManager& timers = runtime.Timers();

    // Steps frames of `delta` and returns the frames (1-based) on which `count` changed.
    std::vector<int> FramesOfTicks(const int& count, int frames, float delta) {
        std::vector<int> ticks;
        // Starts from the present count, so ticks from before the call are not reported.
        int last = count;
        for (int frame = 1; frame <= frames; ++frame) {
            runtime.Step(delta);
            // Pushes the frame once per tick: two ticks in frame 3 give {3, 3}, which tells a
            // double tick from a single one.
            for (int i = last; i < count; ++i)
                ticks.push_back(frame);
            last = count;
        }
        return ticks;
    }
};

TEST_F(TimerTest, OneShotAndRepeatingTimersTickOnGameTime) {
    // At scale 0.5 a frame adds 0.125 s of game time, so a 1 s timer ticks on frame 8 and its next
    // tick, on frame 16, lies beyond the 12 frames run. At scale 0 it is never due.
    const struct {
        float scale;
        bool repeating;
        int ticks;
        std::vector<int> frames; // frames of 0.25 s
    } cases[] = {
        {1, false, 1, {4}},        {0.5f, false, 1, {8}}, {0, false, 1, {}},
        {1, true, -1, {4, 8, 12}}, {1, true, 2, {4, 8}},  {0.5f, true, -1, {8}},
    };
    for (const auto& c : cases) {
        runtime.GetTime().SetTimeScale(c.scale);
        int count = 0;
        Subscription subscription = c.repeating ? timers.Every(
                                                      1.0, [&] { ++count; }, c.ticks)
                                                : timers.After(1.0, [&] { ++count; });
        EXPECT_EQ(FramesOfTicks(count, 12, 0.25f), c.frames)
            << "scale " << c.scale << (c.repeating ? " repeating" : " one-shot");
        // The unlimited and the frozen timers are still alive here, and their actions refer to
        // this pass's count, so they must end before it goes out of scope.
        subscription.Dispose();
    }
}

TEST_F(TimerTest, DisposingEndsATimerEvenFromItsOwnAction) {
    int count = 0;
    // Declared before the timer exists because the action captures it by reference and disposes it
    // from inside the second tick.
    Subscription subscription;
    subscription = timers.Every(0.5, [&] {
        if (++count == 2)
            subscription.Dispose();
    });
    Subscription other = timers.After(0.25, [] {});
    other.Dispose();
    other.Dispose();
    EXPECT_FALSE(other.IsActive());
    // 20 frames make 5 s, room for ten ticks, of which two may happen.
    FramesOfTicks(count, 20, 0.25f);
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(subscription.IsActive());
    EXPECT_EQ(timers.ActiveCount(), 0u);
}

TEST_F(TimerTest, ATimerTiedToAnObjectEndsWhenItOrAParentGoesInactiveOrIsDestroyed) {
    SceneObject* parent = CreateObject("parent");
    SceneObject* child = CreateObject("child", &parent->GetTransform());
    int count = 0;
    Subscription tied = timers.Every(
        0.5, [&] { ++count; }, -1, child);
    runtime.Step(0.25f);
    runtime.Step(0.25f);
    EXPECT_EQ(count, 1);
    // Ends the timer at once, without a step. Switching the parent on again does not bring it
    // back.
    parent->SetActive(false);
    EXPECT_FALSE(tied.IsActive());
    parent->SetActive(true);
    runtime.Step(0.25f);
    runtime.Step(0.25f);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(runtime.Links().LinkCount(*child), 0u);

    Subscription doomed = timers.After(
        0.5, [&] { ++count; }, child);
    Destroy(child);
    // Too short for the 0.5 s timer to fall due, so only the destruction can have ended it.
    runtime.Step(0.1f);
    EXPECT_FALSE(doomed.IsActive());
    runtime.Step(0.25f);
    runtime.Step(0.25f);
    EXPECT_EQ(count, 1);
}

// Objects die and new ones take their handle slots all the time (pooled effects, arrows):
// ending one object's timers must reach exactly its own, by handle, not by slot.
TEST_F(TimerTest, EndingAnObjectsTimersLeavesThoseOfOthersEvenInItsOldSlot) {
    SceneObject* gone = CreateObject("gone");
    const std::uint32_t slot = gone->HandleIndex();
    Subscription ofGone = timers.After(
        1.0, [] {}, gone);
    DestroyNow(gone);
    EXPECT_FALSE(ofGone.IsActive());

    SceneObject* heir = nullptr; // the freed slot is soon handed out again
    // Misses stay alive and keep their slots, so each further try has to take a different one.
    for (int i = 0; i < 8 && !heir; ++i)
        if (SceneObject* made = CreateObject("made"); made->HandleIndex() == slot)
            heir = made;
    ASSERT_NE(heir, nullptr);
    SceneObject* bystander = CreateObject("bystander");
    Subscription ofHeir = timers.After(
        1.0, [] {}, heir);
    Subscription disposed = timers.Every(
        0.5, [] {}, -1, heir);
    Subscription ofBystander = timers.After(
        1.0, [] {}, bystander);
    // Two timers are tied to heir. Disposing one gives up its link at once, leaving 1.
    disposed.Dispose();
    EXPECT_EQ(runtime.Links().LinkCount(*heir), 1u);

    bystander->SetActive(false);
    EXPECT_TRUE(ofHeir.IsActive());
    EXPECT_FALSE(ofBystander.IsActive());
    EXPECT_EQ(runtime.Links().LinkCount(*bystander), 0u);
    heir->SetActive(false);
    EXPECT_FALSE(ofHeir.IsActive());
    EXPECT_EQ(runtime.Links().LinkCount(*heir), 0u) << "the disposed one is not counted off twice";
    EXPECT_EQ(timers.ActiveCount(), 0u);
}

TEST_F(TimerTest, ActionsMayStartTimersThatWaitForTheirOwnPeriod) {
    int inner = 0;
    // The inner timer starts at 0.5 s and is due at 1 s, the fourth step. The returned handles are
    // dropped, which does not stop the timers.
    timers.After(0.5, [&] { timers.After(0.5, [&] { ++inner; }); });
    runtime.Step(0.25f);
    runtime.Step(0.25f);
    EXPECT_EQ(inner, 0);
    runtime.Step(0.25f);
    EXPECT_EQ(inner, 0);
    runtime.Step(0.25f);
    EXPECT_EQ(inner, 1);
}

TEST_F(TimerTest, ALongFrameRunsEveryTickThatFellDue) {
    int count = 0;
    timers.Every(0.1, [&] { ++count; });
    runtime.Step(0.3f); // within the longest counted frame
    EXPECT_EQ(count, 3);
}

} // namespace
} // namespace engine

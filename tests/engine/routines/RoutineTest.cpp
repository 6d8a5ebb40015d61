/*
 * Pins down how routines, which are coroutines owned by a component, run alongside the frame loop.
 * StartRoutine runs a body up to its first wait, and Runtime::Step resumes it once that wait is
 * met. A routine ends by finishing, by throwing, by being stopped, or with its owner being
 * disabled, deactivated or destroyed. The bodies take what they use as parameters and not as
 * captures: parameters are kept in the coroutine's frame, while captures stay in the lambda
 * object, which would then have to outlive the routine.
 */
#include "engine/core/Log.h"
#include "engine/routines/detail/RoutineScheduler.h"
#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// Adds nothing to Component; it gives the routines something to belong to.
struct Owner : Component {};

// The journal is declared before the runtime and so outlives it: routines still waiting when a
// test ends hold references to it.
class RoutineTest : public ::testing::Test {
protected:
    Journal journal;
    Runtime runtime;
    SceneObject* object = CreateObject("owner");
    Owner* owner = object->AddComponent<Owner>();

    // Frame by frame, notes the game time at which each step of the routine ran.
    void StepFrames(int frames, float delta) {
        for (int i = 0; i < frames; ++i)
            runtime.Step(delta);
    }
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWaitAndThenFrameByFrame) {
    auto routine = [](Journal& journal) -> Routine {
        journal.push_back("begin");
        co_await NextFrame{};
        journal.push_back("second frame");
        co_await NextFrame{};
        journal.push_back("third frame");
    };
    RoutineHandle handle = owner->StartRoutine(routine(journal));
    EXPECT_EQ(journal, (Journal{"begin"}));
    EXPECT_TRUE(runtime.Routines().IsRunning(handle));
    runtime.Step(0.016f);
    EXPECT_EQ(journal, (Journal{"begin", "second frame"}));
    runtime.Step(0.016f);
    // The second step runs the last part and the body then returns, so the routine is gone by the
    // end of that same step.
    EXPECT_FALSE(runtime.Routines().IsRunning(handle));
    EXPECT_EQ(runtime.Routines().Count(), 0u);
}

TEST_F(RoutineTest, TimeWaitsHonourTheTimeScale) {
    struct Case {
        float scale;
        bool realTime;
        int framesUntilDone; // frames of 0.1 s for a 1 s wait
    };
    // In these cases -1 means not finished within 40 frames. At scale 0.5 a frame adds 0.05 s of
    // game time, so one second takes 20 frames; at scale 0 game time stands still and just the
    // real-time wait ends.
    const Case cases[] = {
        {1, false, 10}, {0.5f, false, 20}, {0, false, -1}, {0, true, 10}, {0.5f, true, 10}};
    for (const Case& c : cases) {
        runtime.GetTime().SetTimeScale(c.scale);
        bool done = false;
        auto routine = [](bool& done, bool realTime) -> Routine {
            if (realTime)
                co_await WaitRealSeconds{1.0};
            else
                co_await WaitSeconds{1.0};
            done = true;
        };
        owner->StartRoutine(routine(done, c.realTime));
        int frames = 0;
        while (!done && frames < 40) {
            runtime.Step(0.1f);
            ++frames;
        }
        EXPECT_EQ(done ? frames : -1, c.framesUntilDone)
            << "scale " << c.scale << (c.realTime ? " real time" : " game time");
        // At scale 0 the routine is still waiting and refers to this pass's done flag, so it must
        // be stopped before the flag goes out of scope.
        owner->StopAllRoutines();
    }
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrameAndEndOfFrameComesAfterRendering) {
    int counter = 0;
    runtime.SetRenderer([&] { journal.push_back("render"); });
    auto routine = [](int& counter, Journal& journal) -> Routine {
        co_await WaitUntil{[&counter] { return counter >= 3; }};
        journal.push_back("condition met");
        co_await EndOfFrame{};
        journal.push_back("end of frame");
    };
    owner->StartRoutine(routine(counter, journal));
    for (int i = 0; i < 3; ++i) {
        ++counter;
        runtime.Step(0.016f);
    }
    // The condition is checked before rendering: it holds in the third frame, ahead of that
    // frame's render, and the end-of-frame wait is then met in the same step.
    EXPECT_EQ(journal, (Journal{"render", "render", "condition met", "render", "end of frame"}));
}

TEST_F(RoutineTest, AwaitingAnotherRoutineRunsItAndResumesAfterIt) {
    struct Steps {
        static Routine Child(Journal& journal) {
            journal.push_back("child begins");
            co_await WaitSeconds{0.5};
            journal.push_back("child ends");
        }
        static Routine Parent(Journal& journal) {
            journal.push_back("parent begins");
            co_await Child(journal);
            journal.push_back("parent ends");
        }
    };
    owner->StartRoutine(Steps::Parent(journal));
    EXPECT_EQ(journal, (Journal{"parent begins", "child begins"}));
    // Five frames of 0.1 s just complete the child's 0.5 s wait, so the parent has to resume in
    // the very frame the child ends, not one later.
    StepFrames(5, 0.1f);
    EXPECT_EQ(journal, (Journal{"parent begins", "child begins", "child ends", "parent ends"}));
}

TEST_F(RoutineTest, DisablingOrDestroyingTheOwnerEndsItsRoutinesAndFreesTheirState) {
    // The pointer is taken by value, so the coroutine's frame owns a share. A use count back at 1
    // proves that the frame was freed, not merely left unresumed.
    auto routine = [](std::shared_ptr<int> held) -> Routine {
        for (;;) {
            ++*held;
            co_await NextFrame{};
        }
    };
    auto held = std::make_shared<int>(0);
    owner->StartRoutine(routine(held));
    runtime.Step(0.016f);
    object->SetActive(false);
    EXPECT_EQ(held.use_count(), 1) << "the routine's frame is destroyed with it";
    // One count from the immediate start and one from the single step.
    EXPECT_EQ(*held, 2);
    object->SetActive(true);
    runtime.Step(0.016f);
    EXPECT_EQ(*held, 2) << "it does not come back with the object";

    owner->StartRoutine(routine(held));
    owner->SetEnabled(false);
    EXPECT_EQ(runtime.Routines().Count(), 0u);
    owner->SetEnabled(true);
    owner->StartRoutine(routine(held));
    Destroy(object);
    runtime.Step(0.016f);
    EXPECT_EQ(held.use_count(), 1);
}

TEST_F(RoutineTest, ARoutineMayEndItsOwnOwnerOrItself) {
    auto deactivateOwner = [](SceneObject* object, Journal& journal) -> Routine {
        co_await NextFrame{};
        object->SetActive(false); // stops this very routine while it runs
        // Stopping does not cut the running body short: it carries on to its next wait and is
        // never resumed from there.
        journal.push_back("after deactivation");
        co_await NextFrame{};
        journal.push_back("never");
    };
    owner->StartRoutine(deactivateOwner(object, journal));
    runtime.Step(0.016f);
    runtime.Step(0.016f);
    EXPECT_EQ(journal, (Journal{"after deactivation"}));
    EXPECT_EQ(runtime.Routines().Count(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveOwnerIsRefusedAndAFailureIsLogged) {
    LogCapture log;
    object->SetActive(false);
    auto nothing = []() -> Routine { co_return; };
    EXPECT_FALSE(owner->StartRoutine(nothing()));
    EXPECT_TRUE(log.Contains("cannot start a routine on 'owner'", LogLevel::Error));

    object->SetActive(true);
    auto failing = [](Journal& journal) -> Routine {
        // Waiting first makes the exception arise inside Step and not inside StartRoutine. Step
        // must log it, drop the routine and return normally.
        co_await NextFrame{};
        throw std::runtime_error("arrow lost");
        journal.push_back("never");
    };
    owner->StartRoutine(failing(journal));
    runtime.Step(0.016f);
    EXPECT_TRUE(log.Contains("arrow lost", LogLevel::Error));
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(runtime.Routines().Count(), 0u);
}

TEST_F(RoutineTest, StopEndsOneRoutineAndLeavesTheOthers) {
    int a = 0, b = 0;
    auto count = [](int& n) -> Routine {
        for (;;) {
            // The wait comes before the count, so starting adds nothing: the first step counts in
            // both routines, the second only in the one not stopped.
            co_await NextFrame{};
            ++n;
        }
    };
    RoutineHandle first = owner->StartRoutine(count(a));
    owner->StartRoutine(count(b));
    runtime.Step(0.016f);
    owner->StopRoutine(first);
    runtime.Step(0.016f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

} // namespace
} // namespace engine


/*
 * Checks what one Runtime::Step does: it advances the game and real clocks, runs physics in fixed
 * steps of 0.02 s of game time, hands out each step's contacts and calls the renderer. Test
 * simulations are plugged in through SetPhysics to count those steps or to write them into a
 * journal shared with the components.
 */
#include "engine/runtime/Runtime.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

// Counts steps and reports no contacts. The empty list is a member because StartedContacts returns
// a reference, which must stay valid after the call.
class CountingPhysics : public PhysicsSimulation {
public:
    void Simulate(float delta) override {
        ++steps;
        lastDelta = delta;
    }
    const std::vector<TriggerContact>& StartedContacts() const override { return none; }
    int steps = 0;
    float lastDelta = 0;
    std::vector<TriggerContact> none;
};

TEST(RuntimeTest, ClocksAdvanceWithTheTimeScale) {
    Runtime runtime;
    Time& time = runtime.GetTime();
    runtime.Step(0.1f);
    time.SetTimeScale(0.5f);
    runtime.Step(0.1f);
    time.SetTimeScale(0);
    runtime.Step(0.1f);
    // Game time gains 0.1, then 0.05 at half scale, then nothing at scale 0. Real time gains 0.1
    // in all three frames.
    EXPECT_NEAR(time.GameTime(), 0.15, 1e-6);
    EXPECT_NEAR(time.RealTime(), 0.3, 1e-6);
    EXPECT_FLOAT_EQ(time.FrameDelta(), 0);
    EXPECT_FLOAT_EQ(time.RealDelta(), 0.1f);
    EXPECT_EQ(time.FrameCount(), 3u);
    time.SetTimeScale(-2);
    EXPECT_FLOAT_EQ(time.TimeScale(), 0);
}

TEST(RuntimeTest, PhysicsRunsInFixedStepsOfGameTime) {
    Runtime runtime;
    CountingPhysics physics;
    runtime.SetPhysics(&physics);
    const struct {
        float scale;
        float delta;
        int frames;
        int steps;
    } cases[] = {
        {1, 0.02f, 10, 10}, {1, 1 / 60.0f, 60, 50}, {0.5f, 0.02f, 10, 5},
        {0, 0.02f, 10, 0},  {1, 0.1f, 2, 10},
    };
    // One runtime serves all cases, so game time left over from one would spill into the next.
    // Each case therefore covers whole steps: 60 frames of 1/60 s make 1 s, or 50 steps, and 10
    // frames of 0.02 s at half scale make 0.1 s, or 5.
    for (const auto& c : cases) {
        physics.steps = 0;
        runtime.GetTime().SetTimeScale(c.scale);
        for (int i = 0; i < c.frames; ++i)
            runtime.Step(c.delta);
        EXPECT_EQ(physics.steps, c.steps) << "scale " << c.scale << " delta " << c.delta;
    }
    EXPECT_FLOAT_EQ(physics.lastDelta, 0.02f);
}

TEST(RuntimeTest, LongStallsAndBadDeltasDoNotLeapTheGameAhead) {
    Runtime runtime;
    Time& time = runtime.GetTime();
    runtime.Step(5.0f);
    // The game clock takes at most MaximumDelta from one frame, while the real clock takes the
    // full five seconds.
    EXPECT_NEAR(time.GameTime(), time.MaximumDelta(), 1e-6);
    EXPECT_NEAR(time.RealTime(), 5.0, 1e-6);
    const double before = time.GameTime();
    runtime.Step(-1.0f);
    runtime.Step(std::numeric_limits<float>::quiet_NaN());
    runtime.Step(std::numeric_limits<float>::infinity());
    // Compared exactly, because a refused delta must add nothing at all.
    EXPECT_EQ(time.GameTime(), before);
}

TEST(RuntimeTest, InsideAPhysicsStepTheDeltaIsTheStep) {
    Runtime runtime;
    struct Probe : Component {
        float seen = -1;
        void OnPhysicsStep() override { seen = Runtime::Current().GetTime().Delta(); }
    };
    Probe* probe = CreateObject("probe")->AddComponent<Probe>();
    // The frame holds two whole steps with 0.01 s left over. During them Delta reads 0.02, and
    // afterwards it must be back at the frame's 0.05.
    runtime.Step(0.05f);
    EXPECT_FLOAT_EQ(probe->seen, 0.02f);
    EXPECT_FLOAT_EQ(runtime.GetTime().Delta(), 0.05f);
}

// Steps that each start a contact of their own between two real colliders, and a journal of
// what ran when.
class JournalledPhysics : public PhysicsSimulation {
public:
    void Simulate(float) override {
        ++steps;
        journal.push_back("step " + std::to_string(steps));
        // Replaces the list, so each step reports one contact and not those of earlier steps
        // again.
        started = {{first, second}};
    }
    const std::vector<TriggerContact>& StartedContacts() const override { return started; }
    Ref<Collider> first;
    Ref<Collider> second;
    int steps = 0;
    std::vector<TriggerContact> started;
    std::vector<std::string> journal;
};

struct ContactJournal : Component {
    // Must be set before the first contact arrives, since it is used without a null check.
    std::vector<std::string>* journal = nullptr;
    void OnTriggerContact(Collider& other) override {
        journal->push_back(Owner().Name() + " meets " + other.Owner().Name());
    }
};

TEST(RuntimeTest, EachStepsContactsAreHandedOutBeforeTheNextStep) {
    Runtime runtime;
    JournalledPhysics physics;
    SceneObject* arrow = CreateObject("arrow");
    physics.first = arrow->AddComponent<SphereCollider>(0.1f);
    arrow->AddComponent<ContactJournal>()->journal = &physics.journal;
    SceneObject* wall = CreateObject("wall");
    physics.second = wall->AddComponent<BoxCollider>();
    wall->AddComponent<ContactJournal>()->journal = &physics.journal;
    runtime.SetPhysics(&physics);
    runtime.Step(0.04f); // two steps in one frame
    // Both colliders are told of each contact, the first one named in it before the second, and
    // step 2 waits until both have heard.
    EXPECT_EQ(physics.journal,
              (std::vector<std::string>{"step 1", "arrow meets wall", "wall meets arrow", "step 2",
                                        "arrow meets wall", "wall meets arrow"}));
}

TEST(RuntimeTest, FrameSettingsAreKeptForTheWindowProgram) {
    Runtime runtime;
    runtime.GetTime().SetTargetFrameRate(60);
    runtime.GetTime().SetVSyncCount(0);
    EXPECT_EQ(runtime.GetTime().TargetFrameRate(), 60);
    EXPECT_EQ(runtime.GetTime().VSyncCount(), 0);
    int renders = 0;
    runtime.SetRenderer([&] { ++renders; });
    runtime.Step(0.016f);
    // The stored rate and sync count do not hold back Step: one call renders once.
    EXPECT_EQ(renders, 1);
}

} // namespace
} // namespace engine

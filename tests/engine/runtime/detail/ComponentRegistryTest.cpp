#include "engine/runtime/detail/ComponentRegistry.h"
#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

// What each pass called, by component number.
struct Calls {
    std::vector<int> physics, frame, late;
};

// The pass calls a component type overrides; the others stay the engine's defaults.
enum Overrides { PhysicsBit = 1, FrameBit = 2, LateBit = 4 };

class Everything : public Component {
public:
    Everything(Calls& calls, int number) : calls_(calls), number_(number) {}
    static constexpr int Passes = PhysicsBit | FrameBit | LateBit;

protected:
    void OnPhysicsStep() override { calls_.physics.push_back(number_); }
    void OnFrame() override { calls_.frame.push_back(number_); }
    void OnLateFrame() override { calls_.late.push_back(number_); }

private:
    Calls& calls_;
    int number_;
};

class FrameAndLate : public Component {
public:
    FrameAndLate(Calls& calls, int number) : calls_(calls), number_(number) {}
    static constexpr int Passes = FrameBit | LateBit;

protected:
    void OnFrame() override { calls_.frame.push_back(number_); }
    void OnLateFrame() override { calls_.late.push_back(number_); }

private:
    Calls& calls_;
    int number_;
};

class PhysicsOnly : public Component {
public:
    PhysicsOnly(Calls& calls, int number) : calls_(calls), number_(number) {}
    static constexpr int Passes = PhysicsBit;

protected:
    void OnPhysicsStep() override { calls_.physics.push_back(number_); }

private:
    Calls& calls_;
    int number_;
};

class NoFrameWork : public Component {
public:
    NoFrameWork(Calls&, int) {}
    static constexpr int Passes = 0;
};

class ComponentRegistryTest : public ::testing::Test {
protected:
    static constexpr int Count = 32;

    template <class T>
    void Make(int number) {
        objects[number] = CreateObject("c" + std::to_string(number));
        objects[number]->AddComponent<T>(calls, number);
        passes[number] = T::Passes;
    }

    // The numbers of the live components that take part in a pass, in the order they went
    // live.
    std::vector<int> Expected(int pass) const {
        std::vector<int> expected;
        for (int number : liveOrder)
            if (passes[number] & pass)
                expected.push_back(number);
        return expected;
    }

    Calls calls;
    Runtime runtime;
    std::array<SceneObject*, Count> objects{};
    std::array<int, Count> passes{};
    std::vector<int> liveOrder;
};

// Objects go to and come back from pools every frame, so the lists are always full of gaps
// and new arrivals: each pass must still call exactly the live components that do work in
// it, in the order they went live.
TEST_F(ComponentRegistryTest, EveryPassFollowsTheOrderComponentsWentLiveThroughChurn) {
    for (int i = 0; i < Count; ++i) {
        switch (i % 4) {
        case 0:
            Make<Everything>(i);
            break;
        case 1:
            Make<FrameAndLate>(i);
            break;
        case 2:
            Make<PhysicsOnly>(i);
            break;
        default:
            Make<NoFrameWork>(i);
            break;
        }
        liveOrder.push_back(i);
    }
    for (int frame = 0; frame < 40; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        // A changing pattern: some go out, some come back, a few do both in one frame.
        for (int i = 0; i < Count; ++i) {
            if ((i * 7 + frame * 3) % 5 != 0 && (i + frame) % 11 != 0)
                continue;
            const bool active = objects[i]->ActiveSelf();
            objects[i]->SetActive(!active);
            if (active)
                std::erase(liveOrder, i);
            else
                liveOrder.push_back(i);
        }
        calls = {};
        runtime.Step(0.02f); // one physics step
        EXPECT_EQ(calls.physics, Expected(PhysicsBit));
        EXPECT_EQ(calls.frame, Expected(FrameBit));
        EXPECT_EQ(calls.late, Expected(LateBit));
        EXPECT_EQ(runtime.Components().LiveCount(), liveOrder.size());
    }
}

TEST_F(ComponentRegistryTest, AComponentKeepsItsOwnCallsAfterTheDefaultsLeftThePasses) {
    Make<FrameAndLate>(0);
    Make<PhysicsOnly>(1);
    runtime.Step(0.02f); // the defaults run once here and take them out of those passes
    for (int round = 0; round < 3; ++round) {
        for (SceneObject* object : {objects[0], objects[1]})
            object->GetComponent<Component>()->SetEnabled(false);
        runtime.Step(0.02f);
        for (SceneObject* object : {objects[0], objects[1]})
            object->GetComponent<Component>()->SetEnabled(true);
        runtime.Step(0.02f);
    }
    EXPECT_EQ(calls.frame, std::vector<int>(4, 0));
    EXPECT_EQ(calls.late, std::vector<int>(4, 0));
    EXPECT_EQ(calls.physics, std::vector<int>(4, 1));
}

// Records its start; may change other components when it starts.
class Starter : public Component {
public:
    Starter(std::vector<int>& started, int number) : started_(started), number_(number) {}
    std::function<void()> onStart;

protected:
    void OnStart() override {
        started_.push_back(number_);
        if (onStart)
            onStart();
    }

private:
    std::vector<int>& started_;
    int number_;
};

// Components that went live and left again before their first frame: those that stayed start
// in the order they went live, one that came back starts where it came back, and one that
// left for good never starts.
TEST_F(ComponentRegistryTest, ComponentsThatLeaveBeforeStartingKeepTheOthersInOrder) {
    std::vector<int> started;
    std::array<Starter*, 12> starters{};
    for (int i = 0; i < 12; ++i)
        starters[i] = CreateObject("s" + std::to_string(i))->AddComponent<Starter>(started, i);
    // Leaving from the front, the middle and the back.
    for (int i : {0, 4, 5, 11})
        starters[i]->SetEnabled(false);
    starters[4]->SetEnabled(true);
    DestroyNow(&starters[5]->Owner());
    // While the pass runs: one leaves before its turn, one comes back and starts at the end.
    starters[1]->onStart = [&] {
        starters[3]->SetEnabled(false);
        starters[0]->SetEnabled(true);
    };
    runtime.Step(0.02f);
    EXPECT_EQ(started, (std::vector<int>{1, 2, 6, 7, 8, 9, 10, 4, 0}));

    started.clear();
    starters[3]->SetEnabled(true);
    starters[11]->SetEnabled(true);
    runtime.Step(0.02f);
    EXPECT_EQ(started, (std::vector<int>{3, 11})) << "each starts once, when it is live again";
}

// A component destroyed before it starts frees its handle slot for the next one made; the
// newcomer waits in its own place, and the one that left never starts.
TEST_F(ComponentRegistryTest, HandleSlotsFreedBeforeStartingServeTheNextComponentsInOrder) {
    std::vector<int> started;
    std::vector<int> expected;
    int number = 0;
    for (int frame = 0; frame < 3; ++frame) {
        std::vector<Starter*> made;
        for (int i = 0; i < 6; ++i)
            made.push_back(CreateObject("m")->AddComponent<Starter>(started, number++));
        // Every other one goes before it starts; the ones made next take their slots.
        for (int i = 0; i < 6; i += 2)
            DestroyNow(&made[i]->Owner());
        for (int i = 0; i < 3; ++i)
            made.push_back(CreateObject("n")->AddComponent<Starter>(started, number++));
        made[1]->SetEnabled(false); // leaves and comes back: it starts after the newcomers
        made[1]->SetEnabled(true);
        for (int i : {3, 5, 6, 7, 8, 1})
            expected.push_back(number - 9 + i);
        runtime.Step(0.02f);
        EXPECT_EQ(started, expected) << "frame " << frame;
    }
}

} // namespace
} // namespace engine

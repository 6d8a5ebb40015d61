/*
 * Checks how a singleton component is looked up: one already in the loaded scenes is used, and
 * with none there a new one is created and named after its type. A test makes its runtime first,
 * because the objects it creates and the scenes that Instance() searches belong to it. The
 * shutting-down flag is followed through destruction, discovery and creation, as only the last of
 * these clears it.
 */
#include "core/MonoSingleton.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

namespace CoreTests {

/// A singleton of the tests' own, so the game's do not interfere.
class Beacon : public Kel::Utility::MonoSingleton<Beacon> {};

namespace {

std::size_t BeaconCount(engine::Runtime& runtime) {
    return runtime.Scenes().FindAll<Beacon>(true).size();
}

TEST(MonoSingletonTest, WithNoneLoadedTheFirstReadCreatesOneNamedAfterItsType) {
    engine::Runtime runtime;
    engine::CreateObject("ground");
    Beacon* first = Beacon::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Owner().Name(), "CoreTests::Beacon (Singleton)");
    EXPECT_FALSE(Beacon::IsShuttingDown());
    EXPECT_EQ(Beacon::Instance(), first);
    EXPECT_EQ(Beacon::Instance(), first);
    EXPECT_EQ(BeaconCount(runtime), 1u);
}

TEST(MonoSingletonTest, OneInTheLoadedScenesIsFoundNotCreated) {
    engine::Runtime runtime;
    auto* placed = engine::CreateObject("tower")->AddComponent<Beacon>();
    EXPECT_EQ(Beacon::Instance(), placed);
    EXPECT_EQ(BeaconCount(runtime), 1u);
}

TEST(MonoSingletonTest, AfterADestructionEveryReadSearchesUntilOneIsCreated) {
    engine::Runtime runtime;
    auto* first = engine::CreateObject("first")->AddComponent<Beacon>();
    auto* spare = engine::CreateObject("spare")->AddComponent<Beacon>();
    ASSERT_EQ(Beacon::Instance(), first);

    // Destruction is immediate here, so the flag and the new search can be checked without
    // stepping a frame.
    engine::DestroyNow(&first->Owner());
    EXPECT_TRUE(Beacon::IsShuttingDown());
    EXPECT_EQ(Beacon::Instance(), spare);
    EXPECT_TRUE(Beacon::IsShuttingDown()); // found, not created: the flag stays

    // No Beacon is left after this, so the next read has to create one.
    engine::DestroyNow(&spare->Owner());
    Beacon* fresh = Beacon::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Owner().Name(), "CoreTests::Beacon (Singleton)");
    EXPECT_FALSE(Beacon::IsShuttingDown());
    EXPECT_EQ(Beacon::Instance(), fresh);
}

} // namespace
} // namespace CoreTests

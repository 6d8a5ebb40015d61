/*
 * Checks which callbacks a level's registry puts on the event bus, in what order, and that they
 * never double up. One helper builds the expected list from the level's own controllers and
 * another compares it with the bus. The tests apply that comparison after a fresh load, after a
 * restart followed by a new registration, and after the level flow reports a loaded level. A
 * further test follows the static Instance as registries come and go.
 */
#include "ArcheryLevel.h"

#include "core/Callback.h"
#include "core/EventManager.h"
#include "levels/GameManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace Kel::Bowline {
namespace {

using Managers::Events::Callback;
using Testing::ArcheryLevel;

// What the registry of the fixture's level is expected to have subscribed, in order.
std::vector<Managers::Events::EventCallback> LevelSubscriptions(const ArcheryLevel& level) {
    // The order is part of the contract: the caller compares by index and also picks entries 2 and
    // 5, the two LevelSuccess callbacks, so a new entry before them shifts those indices.
    return {
        {EventTypes::ButtonDown, Callback::Of<&PlayerShotController::ButtonDown>(*level.shots)},
        {EventTypes::ButtonUp, Callback::Of<&PlayerShotController::ButtonUp>(*level.shots)},
        {EventTypes::LevelSuccess, Callback::Of<&PlayerShotController::EndGame>(*level.shots)},
        {EventTypes::LevelFail, Callback::Of<&PlayerShotController::EndGame>(*level.shots)},
        {EventTypes::LevelStart2, Callback::Of<&LevelUpController::LevelStart>(*level.levelUp)},
        {EventTypes::LevelSuccess,
         Callback::Of<&ArcherAddController::LevelSuccess>(*level.archers)},
        {EventTypes::LevelFail, Callback::Of<&ArcherAddController::LevelFail>(*level.archers)},
    };
}

void ExpectSubscribedOnce(const ArcheryLevel& level) {
    const Managers::Events::EventManager& bus = level.harness.Bus();
    const auto expected = LevelSubscriptions(level);
    const auto& recorded = bus.AutoUnregisterEvents();
    // Stops this helper before the loop can index past a shorter list. A fatal assertion returns
    // only from the helper, so the calling test carries on.
    ASSERT_EQ(recorded.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(recorded[i].eventType, expected[i].eventType) << "subscription " << i;
        EXPECT_TRUE(recorded[i].callback == expected[i].callback) << "subscription " << i;
    }
    // The shot controller runs before the archers on the level's end, after the run-long
    // managers (the analytics record).
    const std::vector<Callback>& success = bus.Callbacks(EventTypes::LevelSuccess);
    // Three callbacks are one run-long manager plus the shot controller and the archers. A second
    // registration without a restart between would raise the count.
    ASSERT_EQ(success.size(), 3u);
    EXPECT_TRUE(success[1] == expected[2].callback);
    EXPECT_TRUE(success[2] == expected[5].callback);
    EXPECT_EQ(bus.Callbacks(EventTypes::ButtonDown).size(), 1u);
}

TEST(GameClassesReferencesTest, SubscribesTheShotControllerTheLevelUpThenTheArchersForOneLevel) {
    ArcheryLevel level; // its registry has already run RegisterAllClass
    ExpectSubscribedOnce(level);
}

TEST(GameClassesReferencesTest, ARestartDropsTheSubscriptionsAndTheReloadMakesThemOnce) {
    ArcheryLevel level;
    // Clears the level's seven recorded subscriptions, so the later registration starts from none
    // and must bring back exactly seven.
    Managers::Events::EventRunner::LevelRestart();
    EXPECT_TRUE(level.harness.Bus().AutoUnregisterEvents().empty());
    EXPECT_TRUE(level.harness.Bus().Callbacks(EventTypes::ButtonDown).empty());
    // Only the run-long analytics record stays.
    EXPECT_EQ(level.harness.Bus().Callbacks(EventTypes::LevelFail).size(), 1u);

    level.registry->RegisterAllClass();
    ExpectSubscribedOnce(level);
}

TEST(GameClassesReferencesTest, TheNextLevelsRegistryTakesOverOnceTheFirstIsGone) {
    ArcheryLevel level;
    EXPECT_EQ(GameClassesReferences::Instance, level.registry);

    // While the first level lives, a second registry does not take its place.
    engine::SceneObject* second = engine::CreateObject("NextLevel");
    auto* next = second->AddComponent<GameClassesReferences>();
    EXPECT_EQ(GameClassesReferences::Instance, level.registry);
    engine::Destroy(second);
    // The frame after each Destroy lets the removal take effect before Instance is looked at or
    // another registry is added.
    level.Step();

    engine::Destroy(level.level);
    level.Step();
    EXPECT_FALSE(GameClassesReferences::Instance) << "an unloaded level's registry is absent";
    auto* third = engine::CreateObject("ThirdLevel")->AddComponent<GameClassesReferences>();
    EXPECT_EQ(GameClassesReferences::Instance, third);
    (void)next;
}

TEST(GameClassesReferencesTest, TheLevelFlowSubscribesTheLoadedLevelsControllers) {
    ArcheryLevel level;
    // The fixture's registry has already subscribed everything, so without this restart the final
    // check would pass even if LevelLoaded did nothing.
    Managers::Events::EventRunner::LevelRestart();
    ASSERT_TRUE(level.harness.Bus().AutoUnregisterEvents().empty());
    auto* flow = engine::CreateObject("LevelFlow")->AddComponent<Managers::GameManager>();

    engine::LogCapture quiet;
    flow->LevelLoaded(nullptr);

    ExpectSubscribedOnce(level);
}

} // namespace
} // namespace Kel::Bowline

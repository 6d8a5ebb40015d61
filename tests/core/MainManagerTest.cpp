/*
 * Loads a scene of managers and follows the start-up through its results: frame timing, the bus,
 * the order of subscriptions and the load of the level loader scene. Flags on the scene helper
 * remove one manager at a time, so that each early end can be observed. A test first sets such
 * flags, then calls Load, which starts the managers, and then runs some frames, because the level
 * loader arrives later than the start-up itself. The count of loader loads shows whether the
 * start-up ran to its end, and whether it did so only once.
 */
#include "Listeners.h"
#include "ManagerScene.h"

#include "ads/SDKManager.h"
#include "core/EventManager.h"
#include "data/RemoteConfigManager.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace CoreTests {
namespace {

using Kel::Managers::GameManager;
using Kel::Managers::MainManager;
using Kel::Managers::PoolingManager;
using Kel::Managers::SDKManager;
using Kel::Managers::Events::Callback;
using Kel::Managers::Events::EventManager;

class MainManagerTest : public ::testing::Test {
protected:
    engine::LogCapture log;
    engine::Runtime runtime;
    // Takes the runtime by reference, so it is declared after it and destroyed before it.
    ManagerScene managers{runtime};
};

TEST_F(MainManagerTest, StartUpSetsTheFrameTimingAndLoadsTheLevelLoaderOnce) {
    MainManager* main = managers.Load();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(MainManager::Instance(), main);
    EXPECT_EQ(runtime.GetTime().TargetFrameRate(), 60);
    EXPECT_EQ(runtime.GetTime().VSyncCount(), 0);
    EXPECT_TRUE(main->IsInitialized());
    ASSERT_NE(main->EventManager(), nullptr);
    EXPECT_TRUE(main->EventManager()->IsInitialized());
    EXPECT_NE(main->RemoteConfigManager(), nullptr);
    // No scene has been recorded as loaded yet, and the name is an empty string rather than a
    // missing value.
    EXPECT_EQ(main->LastLoadedScene(), "");
    EXPECT_EQ(main->LastLoadedSceneTemplate(), nullptr);

    EXPECT_FALSE(managers.IsLoaded("LevelLoaderScene")); // loads beside, a frame later
    managers.Run(3);
    EXPECT_TRUE(managers.IsLoaded("LevelLoaderScene"));
    EXPECT_EQ(managers.loaderLoads, 1);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_FALSE(log.HasErrors()) << log.Errors().front();
}

TEST_F(MainManagerTest, ManagersSubscribeInStartUpOrder) {
    MainManager* main = managers.Load();
    EventManager& bus = *main->EventManager();
    const Callback removal = Callback::Of<&EventManager::AutoUnregister>(bus);
    const Callback poolReset = Callback::Of<&PoolingManager::ResetPool>(*managers.pools);
    const Callback loadLevel = Callback::Of<&GameManager::LoadLevel>(*managers.game);
    // The order is the rule here: level registrations end first, then the pools are reset, and
    // only then is the next level loaded. Since the bus calls in registration order, moving a
    // manager's subscription in the start-up changes this sequence.
    for (EventTypes type : {EventTypes::LevelFinish, EventTypes::LevelRestart})
        EXPECT_EQ(bus.Callbacks(type), (std::vector<Callback>{removal, poolReset, loadLevel}))
            << EventTypeName(type);
    ASSERT_NE(main->SdkManager(), nullptr);
    SDKManager& analytics = *main->SdkManager();
    EXPECT_EQ(bus.Callbacks(EventTypes::LevelStart),
              (std::vector<Callback>{Callback::Of<&SDKManager::LogLevelStartEvent>(analytics)}));
    EXPECT_EQ(bus.Callbacks(EventTypes::LevelFail),
              (std::vector<Callback>{Callback::Of<&SDKManager::LogLevelFailEvent>(analytics)}));
    // The record of a win runs before the level flow advances the level.
    EXPECT_EQ(bus.Callbacks(EventTypes::LevelSuccess),
              (std::vector<Callback>{Callback::Of<&SDKManager::LogLevelCompleteEvent>(analytics),
                                     Callback::Of<&GameManager::LevelSuccess>(*managers.game)}));
    EXPECT_EQ(bus.Callbacks(EventTypes::LevelLoaded),
              (std::vector<Callback>{Callback::Of<&GameManager::LevelLoaded>(*managers.game)}));
}

// A type of this file, so that the parameter prints as its event's name.
struct LevelChange {
    EventTypes type;
};

// Must share the namespace of LevelChange for GoogleTest to find it, and it supplies the names of
// the test instances.
void PrintTo(LevelChange change, std::ostream* out) {
    *out << EventTypeName(change.type);
}

class ManagerLevelChangeTest : public MainManagerTest,
                               public ::testing::WithParamInterface<LevelChange> {};

TEST_P(ManagerLevelChangeTest, LevelRegistrationsGoFirstThenThePoolsThenTheNextLoad) {
    MainManager* main = managers.Load();
    // Lets the first load of the level loader finish, so that it counts as 1 before the level
    // change.
    managers.Run(3);
    EventManager& bus = *main->EventManager();
    Journal journal;
    Listener shot(journal, "shot");
    bus.Register(EventTypes::ButtonDown, Callback::Of<&Listener::A>(shot), true);
    // Runs after the level loader load was asked for: the first load has to be gone first.
    runtime.Scenes().Unload("LevelLoaderScene");

    // The removal works at once, so both lists can be checked before any frame runs. The new load
    // needs the frames that follow.
    bus.InvokeEvent(GetParam().type);
    EXPECT_TRUE(bus.AutoUnregisterEvents().empty());
    EXPECT_TRUE(bus.Callbacks(EventTypes::ButtonDown).empty());
    managers.Run(3);
    // One load from the start-up and one from the level change.
    EXPECT_EQ(managers.loaderLoads, 2);
    EXPECT_FALSE(log.HasErrors()) << log.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Events, ManagerLevelChangeTest,
                         ::testing::Values(LevelChange{EventTypes::LevelFinish},
                                           LevelChange{EventTypes::LevelRestart}),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

TEST_F(MainManagerTest, WithoutGameSettingsNothingStarts) {
    managers.withSettings = false;
    MainManager* main = managers.Load();
    managers.Run(3);
    EXPECT_TRUE(log.Contains("no game settings", engine::LogLevel::Error));
    EXPECT_FALSE(main->IsInitialized());
    EXPECT_EQ(main->EventManager(), nullptr);
    // The start-up ends before the frame timing is set, so the rate stays at -1 instead of
    // becoming 60.
    EXPECT_EQ(runtime.GetTime().TargetFrameRate(), -1);
    EXPECT_EQ(managers.loaderLoads, 0);
}

// Holds a pointer to a bool member of ManagerScene, so a single test body can switch off whichever
// manager the parameter selects. busMade tells whether the start-up gets as far as the bus before
// it ends.
struct MissingManager {
    bool ManagerScene::*flag;
    const char* named;
    bool busMade;
};

void PrintTo(const MissingManager& missing, std::ostream* out) {
    *out << missing.named;
}

class MissingManagerTest : public MainManagerTest,
                           public ::testing::WithParamInterface<MissingManager> {};

TEST_P(MissingManagerTest, EndsTheStartUpAtItsStep) {
    // Has to happen before Load, because the start-up runs inside it.
    managers.*GetParam().flag = false;
    MainManager* main = managers.Load();
    managers.Run(3);
    EXPECT_TRUE(log.Contains(GetParam().named, engine::LogLevel::Error));
    EXPECT_EQ(main->EventManager() != nullptr, GetParam().busMade);
    EXPECT_EQ(managers.loaderLoads, 0);
}

// Only the asset manager is needed before the bus exists. Without any of the other three the bus
// is made, but the level loader is still not loaded.
INSTANTIATE_TEST_SUITE_P(
    Managers, MissingManagerTest,
    ::testing::Values(MissingManager{&ManagerScene::withAssets, "no asset manager", false},
                      MissingManager{&ManagerScene::withSettingsManager, "no settings manager",
                                     true},
                      MissingManager{&ManagerScene::withPools, "no pooling manager", true},
                      MissingManager{&ManagerScene::withGameManager, "no game manager", true}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "no asset
        // manager" becomes "no_asset_manager".
        std::string name = info.param.named;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

TEST_F(MainManagerTest, DuplicateAssetKeysEndTheStartUpAtItsFirstStep) {
    // Two sprites get the same key before the start-up runs. The error quotes the key, and no bus
    // is made, as when the asset manager is missing.
    managers.assets->spriteData.resize(2);
    managers.assets->spriteData[0].key = "VibOn";
    managers.assets->spriteData[1].key = "VibOn";
    MainManager* main = managers.Load();
    managers.Run(3);
    EXPECT_TRUE(log.Contains("\"VibOn\"", engine::LogLevel::Error));
    EXPECT_EQ(main->EventManager(), nullptr);
    EXPECT_EQ(managers.loaderLoads, 0);
}

TEST_F(MainManagerTest, ASecondInitializeChangesNothing) {
    MainManager* main = managers.Load();
    EventManager* bus = main->EventManager();
    // A copy, since plain auto drops the reference. Comparing it later shows whether the second
    // call added a subscription.
    const auto finishCallbacks = bus->Callbacks(EventTypes::LevelFinish);
    main->Initialize();
    managers.Run(3);
    EXPECT_EQ(main->EventManager(), bus);
    EXPECT_EQ(bus->Callbacks(EventTypes::LevelFinish), finishCallbacks);
    EXPECT_EQ(managers.loaderLoads, 1);
    EXPECT_FALSE(log.HasErrors()) << log.Errors().front();
}

class BootTest : public MainManagerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BootTest, BootingFromTheEmptySceneInitialisesOnce) {
    // Alone, the boot scene brings in the manager scene; beside an already loaded manager
    // scene it starts the managers at once. Either way the start-up runs once.
    const bool managerSceneFirst = GetParam();
    if (managerSceneFirst)
        managers.Load();
    // Single replaces what is loaded, so the boot scene starts alone. Additive puts it beside the
    // manager scene loaded above.
    runtime.Scenes().Load("EmptyScene", managerSceneFirst ? engine::LoadMode::Additive
                                                          : engine::LoadMode::Single);
    managers.Run(10);
    ASSERT_TRUE(managers.IsLoaded("ManagerScene"));
    EXPECT_FALSE(managers.IsLoaded("EmptyScene"));
    EXPECT_EQ(managers.loaderLoads, 1);
    EventManager* bus = managers.main->EventManager();
    ASSERT_NE(bus, nullptr);
    // The three are the removal, the pool reset and the level load. A second start-up on the same
    // bus would show up as more entries.
    EXPECT_EQ(bus->Callbacks(EventTypes::LevelFinish).size(), 3u);
    EXPECT_EQ(bus->Callbacks(EventTypes::LevelLoaded).size(), 1u);
    EXPECT_FALSE(log.HasErrors()) << log.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Boots, BootTest, ::testing::Values(false, true), [](const auto& info) {
    return info.param ? "ManagerSceneAlreadyLoaded" : "EmptySceneAlone";
});

TEST_F(MainManagerTest, UnloadSceneWaitsOneSecondOfGameTime) {
    MainManager* main = managers.Load();
    managers.Run(3);
    ASSERT_TRUE(managers.IsLoaded("LevelLoaderScene"));
    // At half speed the wait of one second takes two seconds of frame time, which tells game time
    // from real time.
    runtime.GetTime().SetTimeScale(0.5f);
    main->UnloadScene("LevelLoaderScene");
    managers.Run(9, 0.2f); // 0.9 s of game time
    EXPECT_TRUE(managers.IsLoaded("LevelLoaderScene"));
    // The tenth frame brings game time to 10 × 0.2 × 0.5 = 1.0 s, and the scene goes.
    managers.Run(1, 0.2f);
    EXPECT_FALSE(managers.IsLoaded("LevelLoaderScene"));
}

} // namespace
} // namespace CoreTests

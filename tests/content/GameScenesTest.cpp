#include "content/GameScenes.h"

#include "core/EventManager.h"
#include "core/EventTypes.h"
#include "core/MainManager.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "game/economy/MoneyManager.h"
#include "game/enemies/TimeManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace content {
namespace {

using Kel::Managers::MainManager;

class GameScenesTest : public ::testing::Test {
protected:
    engine::Runtime runtime;
    GameContent game = LoadGameContent();

    void SetUp() override { RegisterGameScenes(runtime.Scenes(), game); }

    std::vector<std::string> LoadedNames() {
        std::vector<std::string> names;
        for (engine::Scene* scene : runtime.Scenes().LoadedScenes())
            names.push_back(scene->Name());
        return names;
    }

    // Steps 1/60 s frames until the level change has settled: the loader scene has gone.
    void PlayUntilTheFirstLevelShows() {
        bool loaderSeen = false;
        for (int frame = 0; frame < 600; ++frame) {
            runtime.Step(1.0f / 60.0f);
            const bool loader = runtime.Scenes().Find("LevelLoaderScene") != nullptr;
            loaderSeen = loaderSeen || loader;
            if (loaderSeen && !loader)
                return;
        }
        FAIL() << "the first level never finished loading";
    }
};

TEST_F(GameScenesTest, TheGameStartsFromItsDataFilesAndLoadsTheFirstLevel) {
    engine::LogCapture log;
    StartGame(runtime.Scenes());
    MainManager* main = MainManager::Instance();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->EventManager(), nullptr);
    EXPECT_EQ(runtime.GetTime().TargetFrameRate(), 60);
    EXPECT_EQ(runtime.GetTime().VSyncCount(), 0);
    EXPECT_TRUE(main->TimeManager) << "the manager scene carries the time control";
    EXPECT_TRUE(main->MoneyManager);

    int loaded = 0;
    struct Counter {
        int* count;
        void Count(const Kel::Managers::Events::EventArgs*) { ++*count; }
    } counter{&loaded};
    main->EventManager()->Register(EventTypes::LevelLoaded,
                                   Kel::Managers::Events::Callback::Of<&Counter::Count>(&counter),
                                   false);
    PlayUntilTheFirstLevelShows();
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"ManagerScene", "Level 1"}));
    EXPECT_FALSE(log.HasErrors()) << log.Errors().front();
}

TEST_F(GameScenesTest, BootingThroughTheEmptySceneStartsTheManagersOnce) {
    engine::LogCapture log;
    runtime.Scenes().Load("EmptyScene", engine::LoadMode::Single);
    PlayUntilTheFirstLevelShows();
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"ManagerScene", "Level 1"}));
    EXPECT_EQ(runtime.Scenes().FindAll<MainManager>().size(), 1u);
    EXPECT_FALSE(log.HasErrors()) << log.Errors().front();
}

} // namespace
} // namespace content

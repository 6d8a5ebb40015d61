/*
 * Boots the game from an almost empty scene and checks that the managers come up exactly once,
 * then tests the loader that picks a scene from the stored level. The boot tests step frames until
 * the journal holds three events, and compare the recorded scene states with the expected order of
 * unloading and loading. The journal can hear the events only after it has been attached to the
 * managers' bus, which the afterFrame hook does as soon as that bus exists.
 */
#include "LevelFlowFixture.h"

#include "engine/prefs/PreferenceStore.h"
#include "levels/SceneLoader.h"
#include "levels/SceneUnloader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace Kel::Managers::testing {
namespace {

using Names = std::vector<std::string>;

// Builds booting from "EmptyScene": its unloader clears the way, brings in the managers
// and starts them, once, whoever else starts them too.
class SceneBootTest : public LevelFlowFixture {
protected:
    Events::EventManager* bus = nullptr;
    // Counts changes of bus, so a second start-up that made a new bus would raise it to 2.
    int busesSeen = 0;

    SceneBootTest() {
        scenes.Register("scenes/EmptyScene.scene", [](engine::Scene& scene) {
            scene.CreateObject("Boot")->AddComponent<Scene::SceneUnloader>();
        });
        for (const char* stray : {"scenes/Stray A.scene", "scenes/Stray B.scene"})
            scenes.Register(stray, [](engine::Scene& scene) { scene.CreateObject("stray"); });
        UseSceneLevels(2);
        // The journal listens as soon as the managers have made their bus.
        afterFrame = [this] {
            // The manager scene is absent during the first frames, and MainManager::Instance() is
            // not asked for until it is there.
            engine::Scene* managers = scenes.Find("ManagerScene");
            if (!managers)
                return;
            Events::EventManager* current = MainManager::Instance()->EventManager();
            // The bus may still be null while the managers start. Comparing it with the last one
            // seen avoids attaching the journal again on every frame.
            if (current && current != bus) {
                bus = current;
                ++busesSeen;
                journal.Listen(*bus);
            }
        };
    }

    // What a single start-up leaves: one bus, the level flow on it once, one level loaded.
    void ExpectOneStartUp() {
        EXPECT_EQ(busesSeen, 1);
        ASSERT_NE(bus, nullptr);
        MainManager* main = MainManager::Instance();
        EXPECT_EQ(main->EventManager(), bus);
        // Callbacks compare equal for the same method on the same object, so a count of 2 would
        // mean that the level flow had subscribed twice.
        const auto levelFlow = Events::Callback::Of<&GameManager::LevelLoaded>(main->GameManager());
        const auto& callbacks = bus->Callbacks(EventTypes::LevelLoaded);
        EXPECT_EQ(std::count(callbacks.begin(), callbacks.end(), levelFlow), 1);
        int loaderScenesLoaded = 0;
        bool loaderWasUp = false;
        for (const Moment& moment : timeline) {
            const bool up = std::find(moment.scenes.begin(), moment.scenes.end(),
                                      "LevelLoaderScene") != moment.scenes.end();
            // Counts the moments where the loader scene appears, not those where it is present:
            // absent, present, present, absent adds 1. The bool converts to 0 or 1.
            loaderScenesLoaded += up && !loaderWasUp;
            loaderWasUp = up;
        }
        EXPECT_EQ(loaderScenesLoaded, 1);
        EXPECT_EQ(journal.Names(), (Names{"LevelStart", "LevelLoaded", "LoadSceneFinish"}));
        EXPECT_EQ(LoadedNames(), (Names{"ManagerScene", "Level 1"}));
    }
};

TEST_F(SceneBootTest, FromTheEmptySceneAloneTheManagerSceneIsLoadedAndStartedOnce) {
    engine::LogCapture log;
    scenes.Load("EmptyScene", engine::LoadMode::Single);
    ASSERT_TRUE(StepUntil([this] { return journal.Names().size() == 3; }));
    // Three more frames after the last expected event give a second start-up the chance to show
    // itself before the checks.
    Step(3);
    EXPECT_EQ(SceneStates().front(), (Names{"EmptyScene"}));
    EXPECT_EQ(SceneStates()[1], (Names{"EmptyScene", "ManagerScene"}));
    ExpectOneStartUp();
    EXPECT_FALSE(log.HasErrors());
}

TEST_F(SceneBootTest, OtherScenesAreUnloadedOneAfterTheOther) {
    scenes.Load("EmptyScene", engine::LoadMode::Single);
    scenes.Load("Stray A", engine::LoadMode::Additive);
    scenes.Load("Stray B", engine::LoadMode::Additive);
    ASSERT_TRUE(StepUntil([this] { return journal.Names().size() == 3; }));
    Step(3);
    const std::vector<Names> states = SceneStates();
    // Guards the four indexed reads below.
    ASSERT_GE(states.size(), 4u);
    // One scene disappears per state, and the manager scene arrives only after both strays have
    // gone.
    EXPECT_EQ(states[0], (Names{"EmptyScene", "Stray A", "Stray B"}));
    EXPECT_EQ(states[1], (Names{"EmptyScene", "Stray B"}));
    EXPECT_EQ(states[2], (Names{"EmptyScene"}));
    EXPECT_EQ(states[3], (Names{"EmptyScene", "ManagerScene"}));
    ExpectOneStartUp();
}

TEST_F(SceneBootTest, AManagerSceneAlreadyThereStaysAndIsNotStartedTwice) {
    scenes.Load("EmptyScene", engine::LoadMode::Single);
    // The manager's own start-up runs as its scene loads; the unloader's call comes after.
    scenes.Load("ManagerScene", engine::LoadMode::Additive);
    ASSERT_TRUE(MainManager::Instance()->IsInitialized());
    // Called by hand because the bus already exists before any frame is stepped; waiting for the
    // first frame could miss events sent during it.
    afterFrame();
    ASSERT_TRUE(StepUntil([this] { return journal.Names().size() == 3; }));
    Step(3);
    ExpectOneStartUp();
}

class SceneLoaderTest : public ::testing::Test {
protected:
    engine::Runtime runtime;
    engine::SceneManager& scenes = runtime.Scenes();

    SceneLoaderTest() {
        for (const char* path : {"levels/A.scene", "levels/B.scene", "levels/C.scene"})
            scenes.Register(path, {});
    }

    void Boot(std::vector<std::string> names) {
        // The names are captured by value, so the builder stays usable after Boot has returned.
        // They are assigned after AddComponent, so the loader has to read them later than its
        // creation.
        scenes.Register("scenes/Chooser.scene", [names](engine::Scene& scene) {
            scene.CreateObject("Chooser")->AddComponent<Utility::SceneLoader>()->sceneNames = names;
        });
        // Single mode removes the scenes left by the previous case, and the frames that follow
        // give the loader time to replace the chooser.
        scenes.Load("Chooser", engine::LoadMode::Single);
        for (int frame = 0; frame < 3; ++frame)
            runtime.Step(0.125f);
    }
};

// The stored level is wrapped onto the three names: 4 mod 3 = 1 gives B and 5 mod 3 = 2 gives C. A
// negative level wraps from the end, so -1 gives C, and a missing one counts as 0.
TEST_F(SceneLoaderTest, ReplacesEverySceneWithTheOneOfTheStoredLevel) {
    const struct {
        std::optional<int> level;
        Names loaded;
    } cases[] = {
        {std::nullopt, {"A"}}, {0, {"A"}}, {4, {"B"}}, {5, {"C"}}, {-1, {"C"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level ? std::to_string(*c.level) : "no level stored");
        runtime.Preferences().DeleteAll();
        if (c.level)
            runtime.Preferences().SetInt("Level", *c.level);
        Boot({"A", "B", "C"});
        EXPECT_EQ(LoadedNames(), c.loaded);
    }
}

// An empty list has no entry to wrap onto, so the loader reports an error and the chooser scene
// stays loaded.
TEST_F(SceneLoaderTest, WithoutSceneNamesNothingIsReplaced) {
    engine::LogCapture log;
    Boot({});
    EXPECT_EQ(LoadedNames(), (Names{"Chooser"}));
    EXPECT_TRUE(log.Contains("no scene names", engine::LogLevel::Error));
}

} // namespace
} // namespace Kel::Managers::testing

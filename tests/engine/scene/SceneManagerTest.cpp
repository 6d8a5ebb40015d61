/*
 * Drives the scene manager through loading, unloading, lookup and shutdown. The fixture registers
 * two scenes whose builders attach Recorders, so a load or unload can be followed both in the
 * manager's list of scenes and in the journal. Asynchronous work moves forward only when a test
 * calls Step, which lets the tests check the state between frames. A separate test at the end
 * destroys a whole Runtime and reads the journal it leaves behind.
 */
#include "Recorder.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

using engine::testing::Recorder;
using Journal = std::vector<std::string>;

namespace engine {
namespace {

class SceneManagerTest : public ::testing::Test {
protected:
    Journal journal; // outlives the runtime, whose shutdown still writes to it
    Runtime runtime;
    // A reference into the runtime, so it has to be declared after it.
    SceneManager& scenes = runtime.Scenes();

    void SetUp() override {
        scenes.Register("scenes/Manager.scene", [this](Scene& scene) {
            scene.CreateObject("manager")->AddComponent<Recorder>(journal, "manager");
        });
        // The 3 passed at the end goes with what the asynchronous tests expect of this scene: not
        // done after two steps, done after the third.
        scenes.Register(
            "levels/Level 1.scene",
            [this](Scene& scene) {
                SceneObject* root = scene.CreateObject("level");
                // Frame lines are switched off here, leaving this scene's journal to its lifecycle
                // calls.
                root->AddComponent<Recorder>(journal, "level")->recordFrames = false;
                // A builder's objects are not active while it runs.
                journal.push_back(root->ActiveInHierarchy() ? "active-in-builder" : "built");
            },
            3);
    }

    std::vector<std::string> LoadedNames() const {
        std::vector<std::string> names;
        for (Scene* scene : scenes.LoadedScenes())
            names.push_back(scene->Name());
        return names;
    }
};

TEST_F(SceneManagerTest, NameFromPathTakesTheLastPartWithoutItsExtension) {
    // Only the last extension is cut, so "a/b/c.d.scene" gives "c.d", and a path with neither
    // slash nor dot comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"levels/Level 1.scene", "Level 1"},
        {"Level.scene", "Level"},
        {"a/b/c.d.scene", "c.d"},
        {"plain", "plain"},
    };
    for (auto [path, name] : cases)
        EXPECT_EQ(SceneManager::NameFromPath(path), name) << path;
}

TEST_F(SceneManagerTest, SingleLoadReplacesEveryScene) {
    // A new runtime already holds one scene, "Untitled", which the single load then replaces.
    ASSERT_EQ(LoadedNames(), (std::vector<std::string>{"Untitled"}));
    Scene* manager = scenes.Load("Manager", LoadMode::Single);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Manager"}));
    EXPECT_EQ(scenes.ActiveScene(), manager);
    EXPECT_EQ(scenes.Find("scenes/Manager.scene"), manager);
}

TEST_F(SceneManagerTest, AsynchronousLoadCompletesOnALaterFrameWithTheWholeSceneActivatedAtOnce) {
    scenes.Load("Manager", LoadMode::Single);
    // The journal is cleared so that the lines looked for below can come only from the
    // asynchronous load.
    journal.clear();
    AsyncOperation load = scenes.LoadAsync("levels/Level 1.scene", LoadMode::Additive);
    int completions = 0;
    load.OnCompleted([&] { ++completions; });
    EXPECT_FALSE(load.IsDone());

    for (int frame = 1; frame <= 2; ++frame) {
        runtime.Step(0.02f);
        EXPECT_FALSE(load.IsDone()) << "frame " << frame;
        // Until its load completes, the scene cannot be found by name.
        EXPECT_EQ(scenes.Find("Level 1"), nullptr);
    }
    runtime.Step(0.02f);
    EXPECT_TRUE(load.IsDone());
    EXPECT_FALSE(load.Failed());
    // The callback was added before the load finished and runs exactly once, within the step that
    // completes it.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Manager", "Level 1"}));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "built"), journal.end());
    EXPECT_NE(std::find(journal.begin(), journal.end(), "level.enable"), journal.end());
    EXPECT_EQ(scenes.ActiveScene()->Name(), "Manager") << "an additive load keeps the active scene";
}

TEST_F(SceneManagerTest, UnloadWhileAnotherLoadsAndLookupsAcrossScenes) {
    scenes.Load("Manager", LoadMode::Single);
    scenes.Load("Level 1", LoadMode::Additive);
    EXPECT_EQ(scenes.FindAll<Recorder>().size(), 2u);
    EXPECT_EQ(scenes.FindFirst<Recorder>()->Owner().Name(), "manager");

    // The unload and the new load of the same scene are both pending when the first step runs.
    // That step finishes the unload alone, so the old copy is gone before the new one appears.
    AsyncOperation unload = scenes.UnloadAsync("Level 1");
    AsyncOperation reload = scenes.LoadAsync("Level 1", LoadMode::Additive);
    // Cleared after both requests, so the single destroy line counted below was written during the
    // step.
    journal.clear();
    runtime.Step(0.02f);
    EXPECT_TRUE(unload.IsDone());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "level.destroy"), 1);
    EXPECT_FALSE(reload.IsDone());
    // The step that did the unload counted towards the load as well: two more make its three.
    runtime.Step(0.02f);
    runtime.Step(0.02f);
    EXPECT_TRUE(reload.IsDone());
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Manager", "Level 1"}));
}

TEST_F(SceneManagerTest, UnknownScenesAndTheLastSceneAreRefusedWithAMessage) {
    LogCapture log;
    EXPECT_EQ(scenes.Load("Nowhere"), nullptr);
    AsyncOperation missing = scenes.LoadAsync("Nowhere");
    // An unknown scene gives an operation that is already done and failed, with no step needed, so
    // code waiting on IsDone does not hang.
    EXPECT_TRUE(missing.IsDone());
    EXPECT_TRUE(missing.Failed());
    EXPECT_TRUE(log.Contains("Nowhere", LogLevel::Error));
    // The manager must keep at least one scene, so unloading the only one is refused with an
    // error.
    EXPECT_FALSE(scenes.Unload("Untitled"));
    EXPECT_TRUE(log.Contains("only loaded scene", LogLevel::Error));
    // "Level 1" is registered but not loaded, so there is nothing to unload and the operation
    // fails.
    EXPECT_TRUE(scenes.UnloadAsync("Level 1").Failed());
}

TEST_F(SceneManagerTest, NewObjectsGoToTheActiveSceneAndMoveBetweenScenes) {
    Scene* manager = scenes.Load("Manager", LoadMode::Single);
    Scene* level = scenes.Load("Level 1", LoadMode::Additive);
    SceneObject* loose = CreateObject("loose");
    // The additive load left Manager active, so a new object without a parent goes there.
    EXPECT_EQ(loose->GetScene(), manager);
    scenes.SetActiveScene(level);
    SceneObject* placed = CreateObject("placed");
    SceneObject* child = CreateObject("child", &placed->GetTransform());
    EXPECT_EQ(placed->GetScene(), level);
    scenes.MoveObjectToScene(placed, manager);
    // Moving a root takes its children along.
    EXPECT_EQ(child->GetScene(), manager);
    Ref<SceneObject> looseRef = loose;
    Ref<SceneObject> placedRef = placed;
    // Created while level is still the active scene, so it belongs to level and goes with it,
    // which the emptied Ref shows.
    Ref<SceneObject> stayedRef = CreateObject("stayed");
    scenes.Unload(level);
    EXPECT_TRUE(placedRef) << "moved out before the unload";
    EXPECT_FALSE(stayedRef);
    // Unloading the active scene makes the remaining one active.
    EXPECT_EQ(scenes.ActiveScene(), manager);
    LogCapture log;
    EXPECT_FALSE(scenes.Unload(manager));
    // The refused unload leaves the scene's objects alive.
    EXPECT_TRUE(looseRef);
}

TEST_F(SceneManagerTest, ASceneCanUnloadItselfFromItsOwnComponent) {
    scenes.Load("Manager", LoadMode::Single);
    Scene* level = scenes.Load("Level 1", LoadMode::Additive);
    Recorder* recorder = level->RootObjects().front()->GetComponent<Recorder>();
    // The unload is asked for while this component's own OnFrame is still running. After the step
    // the recorder may no longer be used, so the test looks only at the manager.
    recorder->onFrame = [&] { scenes.Unload("Level 1"); };
    runtime.Step(0.02f);
    EXPECT_EQ(scenes.Find("Level 1"), nullptr);
}

} // namespace
} // namespace engine

namespace engine {
namespace {

// Notes the end of the program and its own end.
class QuitWitness : public Component {
public:
    QuitWitness(Journal& journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}

protected:
    void OnApplicationQuit() override { journal_.push_back(label_ + ".quit"); }
    void OnDestroy() override { journal_.push_back(label_ + ".destroy"); }

private:
    Journal& journal_;
    std::string label_;
};

// At shutdown every component of every scene, whatever its state, hears that the program is
// ending before any of them is torn down: an end-of-life call can tell a shutdown from a
// loss during play, whichever scene goes first.
TEST(SceneManagerQuitTest, EveryComponentHearsOfTheEndBeforeAnyIsTornDown) {
    // Declared outside the block because the runtime's destructor, at the block's end, makes the
    // witnesses write to it.
    Journal journal;
    {
        Runtime runtime;
        SceneManager& scenes = runtime.Scenes();
        scenes.Register("scenes/Manager.scene", [&journal](Scene& scene) {
            scene.CreateObject("manager")->AddComponent<QuitWitness>(journal, "manager");
        });
        scenes.Register("levels/Level.scene", [&journal](Scene& scene) {
            SceneObject* level = scene.CreateObject("level");
            level->AddComponent<QuitWitness>(journal, "level");
            // An inactive object and a disabled component are included because both must hear of
            // the end like the active ones.
            SceneObject* hidden = CreateObject("hidden", &level->GetTransform());
            hidden->AddComponent<QuitWitness>(journal, "hidden");
            hidden->SetActive(false);
            level->AddComponent<QuitWitness>(journal, "disabled")->SetEnabled(false);
        });
        scenes.Load("Manager", LoadMode::Single);
        scenes.Load("Level", LoadMode::Additive);
        runtime.Step(0.02f);
        // Neither loading nor stepping may write a line, so everything read below comes from the
        // shutdown.
        ASSERT_TRUE(journal.empty());
    }
    // Stops the test before begin() + 4 could run past the end of a shorter journal.
    ASSERT_GE(journal.size(), 4u);
    const Journal quits(journal.begin(), journal.begin() + 4);
    // Compared as sets, because the order among the four quit lines is left open; only their place
    // ahead of every destroy line matters.
    EXPECT_EQ(
        std::set<std::string>(quits.begin(), quits.end()),
        (std::set<std::string>{"manager.quit", "level.quit", "hidden.quit", "disabled.quit"}));
    // Counted over the whole journal, so a second quit line after teardown began would show.
    EXPECT_EQ(std::count_if(journal.begin(), journal.end(),
                            [](const std::string& line) { return line.ends_with(".quit"); }),
              4);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "level.destroy"), journal.end());
}

} // namespace
} // namespace engine

/*
 * Plays whole level changes in the headless game and checks the events, the loaded scenes frame by
 * frame and the stored progress. A test raises Win or Lose, steps frames until the loader scene
 * has gone, and then compares the journal and the timeline with what it expects. CheckChange holds
 * the checks that scene levels and template levels share. The parameterised suite at the end
 * varies the loading time around the loader's one second.
 */
#include "LevelFlowFixture.h"

#include "core/EventRunner.h"
#include "core/Vector3Args.h"
#include "engine/prefs/PreferenceStore.h"
#include "levels/LevelTemplate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Kel::Managers::testing {
namespace {

using Events::EventRunner;
using Names = std::vector<std::string>;

// Raises the success before the finish; in the tests below this pair moves the stored "Level" up
// by one.
void Win() {
    EventRunner::LevelSuccess();
    EventRunner::LevelFinish();
}

// Raises the failure before the restart; the tests below expect the same level again, with "Level"
// unchanged.
void Lose() {
    EventRunner::LevelFail();
    EventRunner::LevelRestart();
}

class LevelChangeTest : public LevelFlowFixture {
protected:
    // Binds to the base fixture's runtime, which is built before the members of this class.
    engine::PreferenceStore& preferences = runtime.Preferences();
    /// Where the last checked change began in the timeline.
    std::size_t changeStart = 0;

    // One row of a test's table. For scene levels from and to are scene names; for template levels
    // they name the placed level objects, and the test swaps to for the host scene before calling
    // CheckChange. On a restart both are the same.
    struct Change {
        const char* what;
        std::function<void()> raise;
        std::string from, to;
        int level; // "Level" while the new level is played
    };

    // Raises the change and steps until the loader scene has gone again. Checks what every
    // level change shows: LevelLoaded while the loader is still up, LoadSceneFinish exactly
    // one second after the loader came, the new level active and started.
    void CheckChange(const Change& change, const std::vector<Names>& expectedStates) {
        SCOPED_TRACE(change.what);
        journal.Clear();
        // The timeline keeps growing through a test, so this index marks where the moments of this
        // change begin.
        const std::size_t start = timeline.size();
        changeStart = start;
        change.raise();
        // A failed ASSERT leaves only this helper; the calling test goes on with its own checks.
        ASSERT_TRUE(SettleLevelChange());

        // Equal neighbouring frames count as one state, so the expected list does not depend on
        // how many frames each state lasts.
        EXPECT_EQ(SceneStates(start), expectedStates);
        EXPECT_EQ(preferences.GetInt("Level"), change.level);
        // The level flow starts the level from inside its LevelLoaded handler, which runs
        // before the journal's.
        EXPECT_EQ(journal.Names(), (Names{"LevelStart", "LevelLoaded", "LoadSceneFinish"}));
        EXPECT_EQ(journal.Nth("LevelStart").level, change.level);
        const EventJournal::Entry& loaded = journal.Nth("LevelLoaded");
        EXPECT_EQ(loaded.activeScene, change.to);
        // Names come in load order, so the last one is the scene that arrived most recently.
        EXPECT_EQ(loaded.scenes.back(), change.to);
        const Moment* loader = FirstWith("LevelLoaderScene", start);
        ASSERT_NE(loader, nullptr);
        // An exact comparison works because a frame of 1/8 s has an exact binary value: eight of
        // them add up to 1.0 without rounding.
        EXPECT_DOUBLE_EQ(journal.Nth("LoadSceneFinish").time - loader->time, 1.0);
        EXPECT_EQ(LoadedNames(), (Names{"ManagerScene", change.to}));
    }
};

TEST_F(LevelChangeTest, SceneLevelsChangeBehindTheLoaderScene) {
    UseSceneLevels(3, 3);
    // Without shuffling, the order of the loop after the first pass is known and the table below
    // can name its levels.
    levelManager->isRandomAfterFinish = false;
    engine::LogCapture log;
    MainManager* main = StartManagers();
    ASSERT_TRUE(SettleLevelChange());
    EXPECT_EQ(LoadedNames(), (Names{"ManagerScene", "Level 1"}));
    EXPECT_EQ(journal.Names(), (Names{"LevelStart", "LevelLoaded", "LoadSceneFinish"}));
    EXPECT_EQ(journal.Nth("LevelStart").level, 0);
    EXPECT_EQ(main->LastLoadedScene(), "levels/Level 1.scene");
    ASSERT_EQ(journal.loadedArgs.size(), 1u);
    const Events::LevelLoadedArgs& args = journal.loadedArgs.front();
    EXPECT_EQ(args.tutorialLevelCount, 1);
    EXPECT_EQ(args.totalLevelCount, 3);
    EXPECT_FALSE(args.shuffle);
    EXPECT_TRUE(args.sceneMode);
    EXPECT_FALSE(args.useManagerSceneLightSettings);
    EXPECT_EQ(main->GameManager()->totalLevelCount, 3);
    EXPECT_FALSE(log.HasErrors());

    // The rows build on each other: each starts from the level the row before it ended on, so they
    // cannot be reordered alone. Stored numbers and order entries count from 0 while scene names
    // count from 1. In the last row "Level" is 4, 4 mod 2 is 0, and entry 0 of the loop [1, 2] is
    // index 1, the scene "Level 2".
    const Change changes[] = {
        {"won", Win, "Level 1", "Level 2", 1},
        {"lost and restarted", Lose, "Level 2", "Level 2", 1},
        {"won with a damaged play order",
         [this] {
             // The order is cut off in the middle of its array just before the win. The change
             // must report it and still reach Level 3, which is entry 2 of the full order.
             preferences.SetString("LevelList", "{\"levels\":[0,");
             Win();
         },
         "Level 2", "Level 3", 2},
        // The first pass is over: the loop is [1, 2] and entry 3 mod 2 is level 2.
        {"won the first pass", Win, "Level 3", "Level 3", 3},
        {"won in the loop", Win, "Level 3", "Level 2", 4},
    };
    for (const Change& change : changes) {
        // Each row is judged by its own log lines; the error of the damaged row must not reach the
        // next one.
        log.Clear();
        const std::string orderBefore = preferences.GetString("LevelList");
        // The old level is still loaded when the loader appears, then goes, and only later does
        // the new one arrive. When from and to are equal, the second state without that name
        // proves a real reload.
        CheckChange(change, {{"ManagerScene", change.from, "LevelLoaderScene"},
                             {"ManagerScene", "LevelLoaderScene"},
                             {"ManagerScene", "LevelLoaderScene", change.to},
                             {"ManagerScene", change.to}});
        EXPECT_EQ(main->LastLoadedScene(), "levels/" + change.to + ".scene");
        if (std::string(change.what) == "lost and restarted") {
            EXPECT_EQ(preferences.GetString("LevelList"), orderBefore) << "losing keeps the order";
        }
        // The old level's unload and the new level's load were started together: the new
        // one arrives its three load frames after the loader, the old one went after one.
        const Moment* loader = FirstWith("LevelLoaderScene", changeStart);
        // The search starts one moment after the loader appeared. On a restart the old scene has
        // the same name and is still loaded in the loader's first moment, so starting there would
        // find the old level instead of the new one.
        const Moment* arrived =
            FirstWith(change.to, static_cast<std::size_t>(loader - timeline.data()) + 1);
        ASSERT_TRUE(loader && arrived);
        EXPECT_EQ(arrived->frame - loader->frame, 3u);
        if (std::string(change.what) == "won with a damaged play order") {
            EXPECT_TRUE(log.Contains("\"LevelList\"", engine::LogLevel::Error));
        } else {
            EXPECT_FALSE(log.HasErrors()) << change.what;
        }
    }
}

TEST_F(LevelChangeTest, TemplateLevelsArePlacedIntoAFreshHostScene) {
    UseTemplateLevels({"Meadow", "Ridge", "Crag"}, 2);
    engine::LogCapture log;
    MainManager* main = StartManagers();
    ASSERT_TRUE(SettleLevelChange());
    EXPECT_EQ(LoadedNames(), (Names{"ManagerScene", "LevelHost"}));
    // Lists the root objects of the host scene. Without a host the list is empty, so the
    // comparison fails instead of reading through null.
    auto placedLevel = [&] {
        engine::Scene* host = scenes.Find("LevelHost");
        std::vector<std::string> roots;
        for (engine::SceneObject* root :
             host ? host->RootObjects() : std::vector<engine::SceneObject*>{})
            roots.push_back(root->Name());
        return roots;
    };
    // The host's own preview level made way for the chosen one.
    EXPECT_EQ(placedLevel(), (Names{"Meadow"}));
    ASSERT_NE(main->LastLoadedSceneTemplate(), nullptr);
    EXPECT_EQ(main->LastLoadedSceneTemplate()->GetScene(), scenes.Find("LevelHost"));
    EXPECT_EQ(main->LastLoadedScene(), "levels/LevelHost.scene");
    EXPECT_TRUE(log.Contains("Initalized Level: Meadow", engine::LogLevel::Info));
    EXPECT_FALSE(log.Contains("Initalized Level: Preview", engine::LogLevel::Info));
    ASSERT_EQ(journal.loadedArgs.size(), 1u);
    EXPECT_FALSE(journal.loadedArgs.front().sceneMode);
    EXPECT_EQ(journal.loadedArgs.front().totalLevelCount, 3);
    EXPECT_FALSE(log.HasErrors());

    const Change changes[] = {
        {"won", Win, "Meadow", "Ridge", 1},
        {"lost and restarted", Lose, "Ridge", "Ridge", 1},
        {"won again", Win, "Ridge", "Crag", 2},
    };
    for (const Change& change : changes) {
        log.Clear();
        // Held across the change to see the old object destroyed. On a restart the new level has
        // the same name, so the name alone could not show that it was replaced.
        const engine::Ref<engine::SceneObject> old = main->LastLoadedSceneTemplate();
        // CheckChange compares scene names, and every template level lives in the host scene. The
        // copy therefore names the host, while the level's own name is checked below against the
        // host's root objects.
        Change asHost = change;
        asHost.to = "LevelHost";
        // The host scene goes at once when the loader starts, and comes back loaded anew.
        CheckChange(asHost, {{"ManagerScene", "LevelLoaderScene"},
                             {"ManagerScene", "LevelLoaderScene", "LevelHost"},
                             {"ManagerScene", "LevelHost"}});
        EXPECT_FALSE(old) << change.what << ": the old level object is gone";
        EXPECT_EQ(placedLevel(), (Names{change.to})) << change.what;
        EXPECT_EQ(main->LastLoadedSceneTemplate()->Name(), change.to);
        EXPECT_TRUE(log.Contains("Initalized Level: " + change.to, engine::LogLevel::Info));
        EXPECT_FALSE(log.HasErrors()) << change.what;
    }
}

TEST_F(LevelChangeTest, WithTheManagerScenesLightingTheManagerSceneStaysActive) {
    UseSceneLevels(2);
    levelManager->useManagerSceneLightingSettings = true;
    StartManagers();
    ASSERT_TRUE(SettleLevelChange());
    // The level scene is loaded but not made active, unlike in CheckChange, where the active scene
    // is the new level.
    EXPECT_EQ(scenes.ActiveScene()->Name(), "ManagerScene");
    Win();
    ASSERT_TRUE(SettleLevelChange());
    EXPECT_EQ(LoadedNames(), (Names{"ManagerScene", "Level 2"}));
    EXPECT_EQ(scenes.ActiveScene()->Name(), "ManagerScene");
}

TEST_F(LevelChangeTest, WithAHoldControlALevelStartsAtItsFirstHoldOnly) {
    settings->controllerType = ControllerType::HoldDown;
    UseSceneLevels(2);
    StartManagers();
    const Events::Vector3Args press;
    // The empty function stands for the first load, which StartManagers has already begun; the
    // second round restarts the level, so the wait for a hold has to begin again.
    for (const auto& change : {std::function<void()>{}, std::function<void()>{Lose}}) {
        if (change)
            change();
        journal.Clear();
        ASSERT_TRUE(SettleLevelChange());
        EXPECT_EQ(journal.Names(), (Names{"LevelLoaded", "LoadSceneFinish"}));
        EventRunner::HoldStart(press);
        // A second hold in the same frame and another three frames later must not start the level
        // again; the list below allows one LevelStart.
        EventRunner::HoldStart(press);
        Step(3);
        EventRunner::HoldStart(press);
        EXPECT_EQ(journal.Names(), (Names{"LevelLoaded", "LoadSceneFinish", "LevelStart"}));
    }
}

// A level that needs longer than the loader's second still arrives: the loader scene stays
// until the level is in, and LoadSceneFinish follows both.
class SlowLevelTest : public LevelFlowFixture, public ::testing::WithParamInterface<int> {};

TEST_P(SlowLevelTest, LevelLoadedIsRaisedAndLoadSceneFinishFollowsIt) {
    const int loadFrames = GetParam();
    UseSceneLevels(2, loadFrames);
    engine::LogCapture log;
    StartManagers();
    // The first round watches the load begun by StartManagers, the second a change after a win.
    for (int change = 0; change < 2; ++change) {
        SCOPED_TRACE(change == 0 ? "first load" : "next level");
        journal.Clear();
        const std::size_t start = timeline.size();
        if (change > 0)
            Win();
        ASSERT_TRUE(SettleLevelChange());
        EXPECT_EQ(journal.Names(), (Names{"LevelStart", "LevelLoaded", "LoadSceneFinish"}));
        const EventJournal::Entry& loaded = journal.Nth("LevelLoaded");
        const EventJournal::Entry& finished = journal.Nth("LoadSceneFinish");
        EXPECT_EQ(loaded.scenes.back(), change == 0 ? "Level 1" : "Level 2");
        EXPECT_NE(std::find(loaded.scenes.begin(), loaded.scenes.end(), "LevelLoaderScene"),
                  loaded.scenes.end())
            << "the loader scene is still there when the level arrives";
        const Moment* loader = FirstWith("LevelLoaderScene", start);
        ASSERT_NE(loader, nullptr);
        // Both times are measured from the first stepped moment that shows the loader, not from
        // the moment the change was raised.
        const double levelTime = loaded.time - loader->time;
        const double finishTime = finished.time - loader->time;
        // One second at least; beyond it, no longer than the level takes.
        EXPECT_GE(finishTime, 1.0);
        // With 6 load frames the level needs about 0.75 s and the finish waits for the full
        // second. With 20 the load frames alone take 2.5 s, so the finish must come at the level's
        // own time.
        EXPECT_DOUBLE_EQ(finishTime, std::max(1.0, levelTime));
        EXPECT_EQ(LoadedNames(), (Names{"ManagerScene", change == 0 ? "Level 1" : "Level 2"}));
    }
    EXPECT_FALSE(log.HasErrors());
}

// Frames of 1/8 s: 8 frames make the loader's second.
INSTANTIATE_TEST_SUITE_P(LoadFrames, SlowLevelTest, ::testing::Values(1, 6, 7, 8, 20),
                         [](const auto& info) { return "Frames" + std::to_string(info.param); });

} // namespace
} // namespace Kel::Managers::testing

/*
 * Checks that initialisation visits the behaviours of all loaded scenes by ascending priority,
 * whatever order they were created in. A small behaviour writes its object's name to a journal
 * when called, so the journal shows the order. The list of found behaviours and the logging switch
 * are static, so they are shared between tests, and the fixture switches logging off after each
 * one.
 */
#include "core/KelBehaviour.h"
#include "core/KelMonoComparetor.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

namespace CoreTests {

using Journal = std::vector<std::string>;

/// Writes its object's name when it is initialised.
class Ranked : public Kel::Managers::Game::KelBehaviour {
public:
    // The rank is assigned in the body because priorityLevel belongs to the base class and cannot
    // appear in this initialiser list.
    Ranked(Journal& journal, int rank) : journal(journal) { priorityLevel = rank; }
    void OnSceneLoadComplete() override { journal.push_back(Owner().Name()); }

private:
    Journal& journal;
};

namespace {

using Kel::Managers::Game::KelBehaviour;

class KelBehaviourTest : public ::testing::Test {
protected:
    // Runs even after a failed assertion, so the static switch does not stay on for the next test.
    void TearDown() override { KelBehaviour::setLog(false); }

    Ranked* Add(const char* name, int rank, bool active = true) {
        engine::SceneObject* object = engine::CreateObject(name);
        // The object gets its active state before the component is added, so with false the
        // component starts out on an inactive object.
        object->SetActive(active);
        return object->AddComponent<Ranked>(journal, rank);
    }

    Journal journal;
    engine::Runtime runtime;
};

class RankOrderTest : public KelBehaviourTest,
                      public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(RankOrderTest, LowerRanksInitialiseFirstWhateverTheSceneOrder) {
    // Creates the objects in the order of the pair. For 5, -1 the object "five" exists first, yet
    // "minus one" must be initialised first.
    for (int rank : {GetParam().first, GetParam().second})
        Add(rank == -1 ? "minus one" : "five", rank);
    KelBehaviour::Initialize();
    EXPECT_EQ(journal, (Journal{"minus one", "five"}));
}

INSTANTIATE_TEST_SUITE_P(SceneOrders, RankOrderTest,
                         ::testing::Values(std::pair{5, -1}, std::pair{-1, 5}),
                         [](const auto& info) {
                             return info.param.first < info.param.second ? "LowerRankFirst"
                                                                         : "HigherRankFirst";
                         });

TEST_F(KelBehaviourTest, InactiveComponentsAndEveryLoadedSceneTakePart) {
    runtime.Scenes().Register("Level 1", [&](engine::Scene& scene) {
        scene.CreateObject("level rank 0")->AddComponent<Ranked>(journal, 0);
    });
    runtime.Scenes().Load("Level 1");
    Add("inactive rank 5", 5, false);
    runtime.Scenes().Register("Extra", [&](engine::Scene& scene) {
        scene.CreateObject("extra rank -3")->AddComponent<Ranked>(journal, -3);
    });
    // Additive keeps "Level 1" loaded, so the ranks -3, 0 and 5 come from more than one scene and
    // one of them is inactive.
    runtime.Scenes().Load("Extra", engine::LoadMode::Additive);

    KelBehaviour::Initialize();
    EXPECT_EQ(journal, (Journal{"extra rank -3", "level rank 0", "inactive rank 5"}));
    ASSERT_EQ(KelBehaviour::SceneMonos.size(), 3u);
    EXPECT_EQ(KelBehaviour::SceneMonos.front()->priorityLevel, -3);

    // Every run finds the components anew.
    journal.clear();
    // Again gives three lines, not six: a run replaces the list of the run before instead of
    // adding to it.
    KelBehaviour::Initialize();
    EXPECT_EQ(journal.size(), 3u);
}

TEST_F(KelBehaviourTest, LogsEachInitialisationOnlyWhenAskedTo) {
    Add("Tower", 5);
    {
        // Captured in its own block, so this log ends before the one that expects the message
        // begins.
        engine::LogCapture log;
        KelBehaviour::Initialize();
        EXPECT_TRUE(log.Lines().empty());
    }
    KelBehaviour::setLog(true);
    engine::LogCapture log;
    KelBehaviour::Initialize();
    EXPECT_EQ(log.Infos(),
              (std::vector<std::string>{"Initializing :... Tower (CoreTests::Ranked)-Priority:5"}));
}

TEST_F(KelBehaviourTest, ComparerOrdersByRank) {
    Ranked* low = Add("low", -1);
    Ranked* high = Add("high", 5);
    Ranked* alsoHigh = Add("also high", 5);
    const Kel::Managers::Game::KelMonoComparetor comparer;
    // The result is the sign of the comparison: 5 against -1 gives 1, the reverse gives -1, and
    // equal ranks give 0.
    EXPECT_EQ(comparer.Compare(*high, *low), 1);
    EXPECT_EQ(comparer.Compare(*low, *high), -1);
    EXPECT_EQ(comparer.Compare(*high, *alsoHigh), 0);
}

} // namespace
} // namespace CoreTests

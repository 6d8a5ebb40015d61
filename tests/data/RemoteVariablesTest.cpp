/*
 * Checks the variables that can be refreshed from remote config, and the component that refreshes
 * a list of them. The getter refreshes once in Initialize() and again on each LevelLoaded event
 * sent over the harness's bus. Counting variables take the place of real ones there, since a real
 * refresh leaves no trace.
 */
#include "data/BoolVariable.h"
#include "data/FloatVariable.h"
#include "data/IntVariable.h"
#include "data/RemoteConfigGetter.h"

#include "core/LevelLoadedArgs.h"
#include "services/MainManagerHarness.h"

#include <gtest/gtest.h>

#include <memory>

namespace Kel::Utility {
namespace {

// Counts its refreshes; a plain variable's own refresh does nothing.
class CountedVariable : public ScriptableVariable {
public:
    void GetFromRemote() override { ++refreshes; }
    int refreshes = 0;
};

class RemoteVariablesTest : public ::testing::Test {
protected:
    Testing::MainManagerHarness harness;
};

TEST_F(RemoteVariablesTest, VariablesKeepTheirAuthoredValues) {
    BoolVariable shuffle;
    shuffle.name = "shuffle";
    shuffle.value = true;
    FloatVariable shotTime;
    shotTime.name = "shotTime";
    shotTime.value = 0.6f;
    IntVariable archers;
    archers.name = "archers";
    archers.value = 9;

    shuffle.GetFromRemote();
    shotTime.GetFromRemote();
    archers.GetFromRemote();
    EXPECT_TRUE(shuffle.value);
    EXPECT_FLOAT_EQ(shotTime.value, 0.6f);
    EXPECT_EQ(archers.value, 9);
}

TEST_F(RemoteVariablesTest, TheGetterRefreshesAtStartAndOnEveryLevelLoad) {
    auto first = std::make_shared<CountedVariable>();
    auto second = std::make_shared<CountedVariable>();
    auto* getter = engine::CreateObject("Remote")->AddComponent<RemoteConfigGetter>();
    // The empty slot sits in the middle on purpose: it must be skipped without keeping the second
    // variable from its refresh.
    getter->variables = {first, nullptr, second};

    getter->Initialize();
    EXPECT_EQ(first->refreshes, 1);
    EXPECT_EQ(second->refreshes, 1);

    const Managers::Events::LevelLoadedArgs loaded(2, 10, false, true, false);
    harness.Bus().InvokeEvent(EventTypes::LevelLoaded, &loaded);
    // Adds no refresh itself: one at the start and one for each of the two loads make 3.
    harness.Bus().InvokeEvent(EventTypes::LevelFinish);
    harness.Bus().InvokeEvent(EventTypes::LevelLoaded, &loaded);
    EXPECT_EQ(first->refreshes, 3) << "its subscription outlives the end of a level";
    EXPECT_EQ(second->refreshes, 3);
}

} // namespace
} // namespace Kel::Utility

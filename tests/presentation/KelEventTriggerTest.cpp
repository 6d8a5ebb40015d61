/*
 * Binds callbacks to a KelEventTrigger's event and checks what Raise calls. The callbacks append
 * to a shared list of strings, so one comparison shows which ran, how often and in what order.
 */
#include "presentation/KelEventTrigger.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kel::Utility {
namespace {

class KelEventTriggerTest : public ::testing::Test {
protected:
    engine::Runtime runtime;
    // Created after the runtime, which is declared first and so already exists here.
    KelEventTrigger* trigger = engine::CreateObject("Trigger")->AddComponent<KelEventTrigger>();
    std::vector<std::string> calls;
};

TEST_F(KelEventTriggerTest, RaiseCallsEveryBoundCallbackInOrderEachTime) {
    trigger->myEvent.Add([this] { calls.push_back("open door"); });
    trigger->myEvent.Add([this] { calls.push_back("play cheer"); });
    trigger->Raise();
    trigger->Raise();
    EXPECT_EQ(calls,
              (std::vector<std::string>{"open door", "play cheer", "open door", "play cheer"}));
}

TEST_F(KelEventTriggerTest, ARemovedCallbackIsNoLongerCalled) {
    // Add returns a handle, and removal goes by that handle. The callback bound after it keeps its
    // place and still runs.
    const auto door = trigger->myEvent.Add([this] { calls.push_back("open door"); });
    trigger->myEvent.Add([this] { calls.push_back("play cheer"); });
    trigger->myEvent.Remove(door);
    trigger->Raise();
    EXPECT_EQ(calls, std::vector<std::string>{"play cheer"});
}

TEST_F(KelEventTriggerTest, RaisingWithNothingBoundDoesNothing) {
    trigger->Raise();
    EXPECT_TRUE(calls.empty());
}

} // namespace
} // namespace Kel::Utility

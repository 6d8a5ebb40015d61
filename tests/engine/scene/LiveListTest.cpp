/*
 * Checks that a type's live list matches the components that are active and enabled, in the order
 * they became so. The test component adds itself in OnEnable and removes itself in OnDisable, then
 * runs an optional hook, which lets a test change other components in the middle of a callback.
 * The list is reached through static calls rather than through a runtime, so it also has to be
 * empty once a runtime has ended.
 */
#include "engine/scene/LiveList.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace engine {
namespace {

/// Joins its type's live list the way game components do, and can run code from its calls.
class Listed : public Component {
public:
    // Each hook runs after the list has been updated: code in onEnable finds this component
    // listed, and code in onDisable no longer does.
    std::function<void()> onEnable, onDisable, onFrame;

protected:
    void OnEnable() override {
        LiveList<Listed>::Add(*this);
        if (onEnable)
            onEnable();
    }
    void OnDisable() override {
        LiveList<Listed>::Remove(*this);
        if (onDisable)
            onDisable();
    }
    void OnFrame() override {
        if (onFrame)
            onFrame();
    }
};

/// Every live Listed found by walking the scenes, for comparison with the list.
std::vector<Listed*> LiveByWalking(Runtime& runtime) {
    std::vector<Listed*> live;
    // Passing true brings in inactive objects as well. The check below then drops those, along
    // with disabled components on active objects.
    for (Listed* listed : runtime.Scenes().FindAll<Listed>(true))
        if (listed->IsActiveAndEnabled())
            live.push_back(listed);
    return live;
}

class LiveListTest : public ::testing::Test {
protected:
    Runtime runtime;

    Listed* Make(const char* name, Transform* parent = nullptr) {
        return CreateObject(name, parent)->AddComponent<Listed>();
    }
    // Returns a reference, so each call reads the list as it stands at that moment.
    static const std::vector<Listed*>& Live() { return LiveList<Listed>::All(); }
};

TEST_F(LiveListTest, ListsTheLiveOnesInTheOrderTheyWentLive) {
    Listed* a = Make("a");
    Listed* b = Make("b");
    Listed* c = Make("c");
    EXPECT_EQ(Live(), (std::vector<Listed*>{a, b, c}));
    EXPECT_EQ(LiveList<Listed>::First(), a);

    b->SetEnabled(false);
    EXPECT_EQ(Live(), (std::vector<Listed*>{a, c}));
    a->Owner().SetActive(false);
    EXPECT_EQ(Live(), (std::vector<Listed*>{c}));
    EXPECT_EQ(LiveList<Listed>::First(), c);
    // Coming back means joining at the end, not regaining the old place: [c] becomes [c, b], then
    // [c, b, a].
    b->SetEnabled(true);
    a->Owner().SetActive(true);
    EXPECT_EQ(Live(), (std::vector<Listed*>{c, b, a}));
}

TEST_F(LiveListTest, AComponentUnderAnInactiveParentIsNotListedUntilItIsActivated) {
    SceneObject* parent = CreateObject("parent");
    parent->SetActive(false);
    Listed* child = Make("child", &parent->GetTransform());
    EXPECT_TRUE(Live().empty());
    EXPECT_EQ(LiveList<Listed>::First(), nullptr);
    parent->SetActive(true);
    EXPECT_EQ(Live(), (std::vector<Listed*>{child}));
}

TEST_F(LiveListTest, DestroyedComponentsLeaveAtOnceOrAtTheEndOfTheFrame) {
    Listed* a = Make("a");
    Listed* b = Make("b");
    Listed* c = Make("c");
    DestroyNow(&b->Owner());
    EXPECT_EQ(Live(), (std::vector<Listed*>{a, c}));
    // Destroy is queued, so a leaves during the Step, whereas DestroyNow had already removed b on
    // return.
    Destroy(&a->Owner());
    runtime.Step(0.02f);
    EXPECT_EQ(Live(), (std::vector<Listed*>{c}));
    EXPECT_EQ(Live(), LiveByWalking(runtime));
}

TEST_F(LiveListTest, ChangesMadeFromCallbacksAreSeenByTheList) {
    Listed* a = Make("a");
    Listed* b = Make("b");
    Listed* c = Make("c");
    Listed* spawned = nullptr;
    // Disabling one from another's frame, enabling a third from a disable, destroying one from
    // its own frame and creating one from an enable.
    a->onFrame = [&] { b->SetEnabled(false); };
    // During the Step, b leaves and its hook appends spawned, giving [a, c, spawned]. Then c
    // destroys itself, which leaves [a, spawned]. The guard stops a later disable of b from making
    // another.
    b->onDisable = [&] {
        if (!spawned)
            spawned = Make("spawned");
    };
    c->onFrame = [&] { DestroyNow(&c->Owner()); };
    runtime.Step(0.02f);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(Live(), (std::vector<Listed*>{a, spawned}));
    // Just the sizes are compared, because a walk follows the scenes and the list follows the
    // order of going live.
    EXPECT_EQ(Live().size(), LiveByWalking(runtime).size());

    // b is appended before its hook disables a, so [a, spawned, b] shrinks to [spawned, b].
    b->onEnable = [&] { a->SetEnabled(false); };
    b->SetEnabled(true);
    EXPECT_EQ(Live(), (std::vector<Listed*>{spawned, b}));
    // The callbacks hold this test's locals; the runtime's shut-down must not run them.
    for (Listed* listed : {a, b, spawned})
        listed->onEnable = listed->onDisable = listed->onFrame = nullptr;
}

// Uses no fixture, because the runtime must end inside the test: the inner scope destroys it
// before the last check.
TEST(LiveListShutdownTest, EmptiesWhenTheRuntimeShutsDown) {
    {
        Runtime runtime;
        CreateObject("x")->AddComponent<Listed>();
        EXPECT_EQ(LiveList<Listed>::All().size(), 1u);
    }
    EXPECT_TRUE(LiveList<Listed>::All().empty());
}

} // namespace
} // namespace engine

/*
 * Checks when components get their lifecycle calls as objects are created, switched, reparented,
 * stepped and destroyed. Recorder components write each call as "label.event" into one shared
 * journal, and the tests compare that journal with the exact sequence expected, clearing it
 * between stages so that a check covers just the latest action. Creation, activation and
 * DestroyNow take effect inside the call itself, while start, physics, frame and late calls, as
 * well as queued destruction, need runtime.Step.
 */
#include "Recorder.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/detail/ComponentRegistry.h"

#include <gtest/gtest.h>

using engine::testing::Recorder;
using Journal = std::vector<std::string>;

namespace engine {
namespace {

// Members are destroyed in reverse order of declaration, so journal has to stay declared above
// runtime.
class LifecycleTest : public ::testing::Test {
protected:
    Journal journal; // outlives the runtime, whose shutdown still writes to it
    Runtime runtime;

    // The label becomes the prefix of the entries: "a" gives "a.create". On an active object the
    // create and enable entries are already written when this returns, whereas recordFrames can
    // still be changed afterwards, because frame entries wait for a Step.
    Recorder* Record(SceneObject* object, std::string label) {
        return object->AddComponent<Recorder>(journal, std::move(label));
    }
};

TEST_F(LifecycleTest, OneFrameRunsPhysicsFrameAndLateCallsInOrder) {
    SceneObject* object = CreateObject("a");
    Record(object, "a");
    EXPECT_EQ(journal, (Journal{"a.create", "a.enable"}));
    journal.clear();

    // A 0.02 s step is enough for one physics call. Start comes first, ahead even of physics.
    runtime.Step(0.02f);
    EXPECT_EQ(journal, (Journal{"a.start", "a.physics", "a.frame", "a.late"}));

    journal.clear();
    runtime.Step(0.01f); // less than a physics step: no physics call this frame
    EXPECT_EQ(journal, (Journal{"a.frame", "a.late"}));
    journal.clear();
    // 0.01 s carried over plus 0.05 s makes 0.06 s, which is three physics steps of 0.02 s, run
    // back to back before the single frame call.
    runtime.Step(0.05f); // with the 0.01 s left over: three steps
    EXPECT_EQ(journal, (Journal{"a.physics", "a.physics", "a.physics", "a.frame", "a.late"}));
}

TEST_F(LifecycleTest, ComponentsAddedToAnInactiveObjectWaitForActivation) {
    SceneObject* parent = CreateObject("parent");
    parent->SetActive(false);
    SceneObject* child = CreateObject("child", &parent->GetTransform());
    Record(parent, "p");
    Record(child, "c");
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());

    // Activation goes parent first, and each component gets its postponed create directly before
    // its enable, so the child's create comes after the parent's enable.
    parent->SetActive(true);
    EXPECT_EQ(journal, (Journal{"p.create", "p.enable", "c.create", "c.enable"}));
    journal.clear();
    // Switching off also goes parent first, unlike destruction, which takes children first.
    parent->SetActive(false);
    EXPECT_EQ(journal, (Journal{"p.disable", "c.disable"}));
    journal.clear();
    parent->SetActive(true); // OnCreate only once
    EXPECT_EQ(journal, (Journal{"p.enable", "c.enable"}));
}

// The child's own flag is separate from its parent's state, so cycling the parent does not wake
// it. The journal stays empty, without even a create, because the recorder was added while the
// child was already inactive.
TEST_F(LifecycleTest, InactiveChildStaysInactiveUnderAnActivatedParent) {
    SceneObject* parent = CreateObject("parent");
    SceneObject* child = CreateObject("child", &parent->GetTransform());
    child->SetActive(false);
    Record(child, "c");
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_FALSE(child->ActiveSelf());
}

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstFrameAndOnlyWhenEnabled) {
    SceneObject* object = CreateObject("a");
    Recorder* recorder = Record(object, "a");
    // Silences the physics, frame and late entries, while start is still recorded.
    recorder->recordFrames = false;
    // Disabling before the first Step writes the disable entry at once and holds back start, which
    // then runs in the first Step after enabling, not in the second.
    recorder->SetEnabled(false);
    runtime.Step(0.02f);
    EXPECT_EQ(journal, (Journal{"a.create", "a.enable", "a.disable"}));
    journal.clear();
    recorder->SetEnabled(true);
    runtime.Step(0.02f);
    runtime.Step(0.02f);
    EXPECT_EQ(journal, (Journal{"a.enable", "a.start"}));
}

// An object made in the middle of a frame gets create and enable immediately, but start, frame and
// late wait for the next Step. Both steps are 0.001 s, far below a physics step, so no physics
// entry appears in the second journal.
TEST_F(LifecycleTest, ComponentCreatedDuringAFrameStartsOnTheNextFrame) {
    SceneObject* object = CreateObject("a");
    Recorder* spawner = Record(object, "a");
    spawner->recordFrames = false;
    bool spawned = false;
    spawner->onFrame = [&] {
        if (!spawned) {
            spawned = true;
            Record(CreateObject("b"), "b");
        }
    };
    runtime.Step(0.001f);
    EXPECT_EQ(journal, (Journal{"a.create", "a.enable", "a.start", "b.create", "b.enable"}));
    journal.clear();
    runtime.Step(0.001f);
    EXPECT_EQ(journal, (Journal{"b.start", "b.frame", "b.late"}));
}

// Siblings go last to first and the parent goes last. Each object's disable is directly followed
// by its own destroy, rather than the whole tree being disabled beforehand.
TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndRunsChildrenFirstInReverse) {
    SceneObject* root = CreateObject("root");
    SceneObject* first = CreateObject("first", &root->GetTransform());
    SceneObject* second = CreateObject("second", &root->GetTransform());
    for (auto [object, label] : {std::pair{root, "r"}, {first, "f"}, {second, "s"}})
        Record(object, label)->recordFrames = false;
    // Refs read empty once their object is gone. The raw pointers would dangle after the second
    // Step, so the final checks go through these.
    Ref<SceneObject> rootRef = root;
    Ref<SceneObject> firstRef = first;
    runtime.Step(0.02f);
    journal.clear();

    Destroy(root);
    EXPECT_TRUE(rootRef) << "destruction is deferred to the end of the frame";
    EXPECT_TRUE(root->IsDestroyQueued());
    runtime.Step(0.02f);
    EXPECT_EQ(journal, (Journal{"s.disable", "s.destroy", "f.disable", "f.destroy", "r.disable",
                                "r.destroy"}));
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(firstRef);
}

TEST_F(LifecycleTest, DestroyNowEndsAtOnceAndRefsReadEmpty) {
    SceneObject* object = CreateObject("a");
    Recorder* recorder = Record(object, "a");
    Ref<SceneObject> objectRef = object;
    Ref<Recorder> componentRef = recorder;
    Ref<Transform> transformRef = &object->GetTransform();
    // No Step follows: the disable and destroy entries, the emptied Refs and the failed search by
    // name must all be in place when DestroyNow returns.
    DestroyNow(object);
    EXPECT_EQ(journal, (Journal{"a.create", "a.enable", "a.disable", "a.destroy"}));
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(transformRef);
    EXPECT_EQ(runtime.Scenes().FindObject("a"), nullptr);
}

TEST_F(LifecycleTest, ObjectThatDestroysItselfFromItsOwnFrameCallIsSafe) {
    SceneObject* object = CreateObject("a");
    Recorder* recorder = Record(object, "a");
    recorder->recordFrames = false;
    // The object pointer is captured by value, so the callback does not depend on a local variable
    // of the test.
    recorder->onFrame = [object] { DestroyNow(object); };
    runtime.Step(0.02f); // under ASan this would report a use after free if it were not kept
    EXPECT_EQ(journal.back(), "a.destroy");
    EXPECT_EQ(runtime.Components().LiveCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject) {
    SceneObject* object = CreateObject("a");
    Recorder* first = Record(object, "1");
    Record(object, "2");
    // Typed lookups skip the queued component straight away, so GetComponent already answers with
    // "2". After the Step, Components() holds one entry as well.
    Destroy(first);
    EXPECT_EQ(object->GetComponent<Recorder>(), object->GetComponents<Recorder>().front());
    EXPECT_EQ(object->GetComponents<Recorder>().size(), 1u) << "a queued component is absent";
    runtime.Step(0.02f);
    EXPECT_EQ(object->Components().size(), 1u);
}

// While an object is being switched off the hierarchy is locked: SetParent logs an error that
// names the deferred call and leaves the parent unchanged. The closure handed to
// WhenHierarchyUnlocked has run by the time SetActive returns, since the new parent is checked
// without a Step.
TEST_F(LifecycleTest, ReparentingDuringDeactivationIsRefusedAndTheDeferredFormWorks) {
    SceneObject* pool = CreateObject("pool");
    SceneObject* holder = CreateObject("holder");
    SceneObject* item = CreateObject("item", &holder->GetTransform());
    Recorder* recorder = Record(item, "item");
    recorder->onDisable = [&] {
        LogCapture log;
        item->GetTransform().SetParent(&pool->GetTransform());
        EXPECT_TRUE(log.Contains("WhenHierarchyUnlocked", LogLevel::Error));
        EXPECT_EQ(item->Parent(), holder);
        runtime.WhenHierarchyUnlocked(
            [&] { item->GetTransform().SetParent(&pool->GetTransform()); });
    };
    item->SetActive(false);
    EXPECT_EQ(item->Parent(), pool);
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDeactivates) {
    SceneObject* inactive = CreateObject("inactive");
    inactive->SetActive(false);
    SceneObject* item = CreateObject("item");
    Record(item, "i");
    journal.clear();
    // Moving under an inactive parent disables the component inside SetParent. The item's own flag
    // is untouched, so making it a root again with nullptr reactivates it.
    item->GetTransform().SetParent(&inactive->GetTransform());
    EXPECT_EQ(journal, (Journal{"i.disable"}));
    EXPECT_FALSE(item->ActiveInHierarchy());
    item->GetTransform().SetParent(nullptr);
    EXPECT_TRUE(item->ActiveInHierarchy());
}

// Accepting this would close a loop in the hierarchy. The refusal logs an error and leaves both
// parent links as they were.
TEST_F(LifecycleTest, ParentingAnObjectUnderItsOwnChildIsRefused) {
    SceneObject* parent = CreateObject("parent");
    SceneObject* child = CreateObject("child", &parent->GetTransform());
    LogCapture log;
    parent->GetTransform().SetParent(&child->GetTransform());
    EXPECT_TRUE(log.HasErrors());
    EXPECT_EQ(child->Parent(), parent);
    EXPECT_EQ(parent->Parent(), nullptr);
}

// The exception is caught during the Step and its text is logged. The second recorder on the same
// object must still reach its late call, which comes after the frame call that threw.
TEST_F(LifecycleTest, FailingCallbackIsReportedAndTheOthersStillRun) {
    SceneObject* object = CreateObject("a");
    Recorder* broken = Record(object, "broken");
    broken->recordFrames = false;
    broken->onFrame = [] { throw std::runtime_error("boom"); };
    Record(object, "fine")->recordFrames = true;
    LogCapture log;
    runtime.Step(0.02f);
    EXPECT_TRUE(log.Contains("boom", LogLevel::Error));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "fine.late"), journal.end());
}

TEST_F(LifecycleTest, LookupsFollowHierarchyOrderAndSkipInactiveUnlessAsked) {
    SceneObject* root = CreateObject("root");
    SceneObject* a = CreateObject("a", &root->GetTransform());
    SceneObject* a1 = CreateObject("a1", &a->GetTransform());
    SceneObject* b = CreateObject("b", &root->GetTransform());
    // Added in the order a1, b, root, so that the expected root, a1, b can come from walking the
    // tree depth first and not from the order of adding.
    Recorder* ra1 = Record(a1, "a1");
    Recorder* rb = Record(b, "b");
    Recorder* rroot = Record(root, "root");

    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{rroot, ra1, rb}));
    // The upward search begins at the object itself: a1 finds its own recorder, while a has none
    // and gets the root's.
    EXPECT_EQ(a1->GetComponentInParent<Recorder>(), ra1);
    EXPECT_EQ(a->GetComponentInParent<Recorder>(), rroot);
    // Switching off a hides a1 too, although a1's own flag is still on.
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{rroot, rb}));
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true),
              (std::vector<Recorder*>{rroot, ra1, rb}));
    EXPECT_EQ(runtime.Scenes().FindFirst<Recorder>(), rroot);
    EXPECT_EQ(runtime.Scenes().FindAll<Recorder>(true).size(), 3u);
    EXPECT_EQ(root->GetTransform().Find("a/a1"), &a1->GetTransform());
    EXPECT_EQ(root->GetTransform().Find("a/missing"), nullptr);
}

} // namespace
} // namespace engine

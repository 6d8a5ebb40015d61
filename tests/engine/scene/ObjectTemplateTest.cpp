/*
 * Instantiates templates and checks what each copy looks like and when its creation calls arrive.
 * The builder adds a Recorder before the child "Bow", so the child count read in the create hook
 * tells whether the call waited for the whole build.
 */
#include "Recorder.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/ObjectTemplate.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing::Recorder;

TEST(ObjectTemplateTest, CopiesAreBuiltWholeBeforeTheirFirstCalls) {
    std::vector<std::string> journal;
    Runtime runtime;
    int childrenSeenOnCreate = -1;
    ObjectTemplate archer("Archer", [&](SceneObject& root) {
        root.GetTransform().SetLocalPosition({0, 1, 0});
        Recorder* recorder = root.AddComponent<Recorder>(journal, "archer");
        // The recorder pointer is captured by value because it is a local of the builder, which
        // has returned by the time this hook runs.
        recorder->onCreate = [&, recorder] {
            childrenSeenOnCreate = static_cast<int>(recorder->GetTransform().ChildCount());
        };
        CreateObject("Bow", &root.GetTransform());
    });
    SceneObject* holder = CreateObject("holder");
    holder->GetTransform().SetPosition({5, 0, 0});

    SceneObject* first = Instantiate(archer, &holder->GetTransform());
    EXPECT_EQ(first->Name(), "Archer");
    EXPECT_EQ(childrenSeenOnCreate, 1);
    // The holder's x of 5 plus the builder's local y of 1 gives (5, 1, 0).
    EXPECT_EQ(first->GetTransform().Position(), (Vector3{5, 1, 0})) << "local placement kept";

    SceneObject* second = Instantiate(archer, {0, 0, 9}, Quaternion::Identity());
    EXPECT_EQ(second->GetTransform().Position(), (Vector3{0, 0, 9}));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "archer.create"), 2);

    ObjectTemplate dormant(
        "Pooled", [](SceneObject&) {}, false);
    EXPECT_FALSE(Instantiate(dormant)->ActiveSelf());
}

} // namespace
} // namespace engine

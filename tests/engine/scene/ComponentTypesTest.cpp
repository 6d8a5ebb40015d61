#include "engine/scene/ComponentTypes.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// A small family: plain bases, a final leaf, a side interface (a cross-cast, whose pointer
// moves) and a virtual base (which a static_cast cannot reach).
class Shape : public Component {};
class Round : public Shape {};
class Ball final : public Round {};
class Box final : public Shape {};
class Loud {
public:
    virtual ~Loud() = default;
    int volume = 7;
};
class Drum final : public Component, public Loud {};
class Ghost : public virtual Component {};
class Stray final : public Component {};

// Each lookup on each object must say what a dynamic_cast says, whichever type the cached
// verdicts were first worked out on.
template <class T>
void ExpectSameAsDynamicCast(const std::vector<SceneObject*>& objects) {
    for (SceneObject* object : objects) {
        T* expected = nullptr;
        for (const auto& component : object->Components())
            if ((expected = dynamic_cast<T*>(component.get())))
                break;
        EXPECT_EQ(object->GetComponent<T>(), expected) << object->Name();
        EXPECT_EQ(object->GetComponents<T>().size(), expected ? 1u : 0u) << object->Name();
    }
}

template <class T>
SceneObject* Holding(const char* name) {
    SceneObject* object = CreateObject(name);
    object->AddComponent<T>();
    return object;
}

TEST(ComponentTypesTest, LookupsAnswerAsDynamicCastDoes) {
    Runtime runtime;
    const std::vector<SceneObject*> objects = {Holding<Ball>("ball"), Holding<Box>("box"),
                                               Holding<Drum>("drum"), Holding<Ghost>("ghost"),
                                               Holding<Round>("round")};
    // Twice over: the second round reads the verdicts the first one cached.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ExpectSameAsDynamicCast<Shape>(objects);
        ExpectSameAsDynamicCast<Round>(objects);
        ExpectSameAsDynamicCast<const Round>(objects);
        ExpectSameAsDynamicCast<Ball>(objects);
        ExpectSameAsDynamicCast<Box>(objects);
        ExpectSameAsDynamicCast<Loud>(objects);
        ExpectSameAsDynamicCast<Drum>(objects);
        ExpectSameAsDynamicCast<Ghost>(objects);
        ExpectSameAsDynamicCast<Stray>(objects);
    }
    // The side interface comes back at its own address, not the component's.
    Loud* loud = objects[2]->GetComponent<Loud>();
    ASSERT_NE(loud, nullptr);
    EXPECT_EQ(loud->volume, 7);
}

TEST(ComponentTypesTest, SearchesFindWhatExistsAndNothingOnceItIsGone) {
    Runtime runtime;
    SceneManager& scenes = runtime.Scenes();
    EXPECT_EQ(scenes.FindFirst<Stray>(true), nullptr);
    EXPECT_TRUE(scenes.FindAll<Stray>(true).empty());

    SceneObject* holder = CreateObject("holder");
    holder->SetActive(false);
    Stray* stray = CreateObject("stray", &holder->GetTransform())->AddComponent<Stray>();
    EXPECT_EQ(scenes.FindFirst<Stray>(), nullptr);
    EXPECT_EQ(scenes.FindFirst<Stray>(true), stray);
    EXPECT_EQ(scenes.FindAll<Component>(true).size(), 1u);
    holder->SetActive(true);
    EXPECT_EQ(scenes.FindFirst<Stray>(), stray);
    EXPECT_EQ(scenes.FindAll<Stray>(), std::vector<Stray*>{stray});

    Destroy(holder);
    runtime.Step(1.0f / 60.0f);
    EXPECT_EQ(scenes.FindFirst<Stray>(true), nullptr);
    EXPECT_TRUE(scenes.FindAll<Stray>(true).empty());
    // A new one after the old one went is found again.
    Stray* next = CreateObject("next")->AddComponent<Stray>();
    EXPECT_EQ(scenes.FindFirst<Stray>(), next);
}

} // namespace
} // namespace engine

#include "ContactRecorder.h"

#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using engine::testing::ContactRecorder;
using Names = std::vector<std::string>;

namespace engine {
namespace {

constexpr float Step = 0.02f;

// A wall (a solid box two metres high, x from -0.5 to 0.5) and an arrow (a trigger sphere of
// radius 0.1) that the test moves by code between steps, as the game moves its arrows.
class TriggerContactTest : public ::testing::Test {
protected:
    Runtime runtime;
    PhysicsWorld& physics = runtime.Physics();
    SceneObject* wall = nullptr;
    SceneObject* arrow = nullptr;
    ContactRecorder* wallLog = nullptr;
    ContactRecorder* arrowLog = nullptr;

    void SetUp() override {
        wall = CreateObject("wall");
        wall->GetTransform().SetPosition({0, 1, 0});
        wall->AddComponent<BoxCollider>(Vector3{1, 2, 1});
        wallLog = wall->AddComponent<ContactRecorder>();
        arrow = CreateObject("arrow");
        arrow->AddComponent<SphereCollider>(0.1f)->SetTrigger(true);
        arrowLog = arrow->AddComponent<ContactRecorder>();
        ArrowTo(-2);
    }

    void ArrowTo(float x) { arrow->GetTransform().SetPosition({x, 1, 0}); }

    /// Steps with the arrow at x, returning how many contacts the wall got in that step.
    std::size_t StepAt(float x) {
        const std::size_t before = wallLog->contacts.size();
        ArrowTo(x);
        runtime.Step(Step);
        return wallLog->contacts.size() - before;
    }
};

TEST_F(TriggerContactTest, PassingThroughGivesOneContactToBothObjects) {
    EXPECT_EQ(StepAt(-0.65f), 0u); // 0.05 short of the wall
    EXPECT_EQ(StepAt(-0.55f), 1u); // touching: reported in this very step
    EXPECT_EQ(wallLog->contacts, (Names{"arrow"}));
    EXPECT_EQ(arrowLog->contacts, (Names{"wall"}));
    for (float x = -0.45f; x < 0.6f; x += 0.1f)
        EXPECT_EQ(StepAt(x), 0u) << "still inside at " << x;
    EXPECT_EQ(StepAt(0.7f), 0u);  // out the other side
    EXPECT_EQ(StepAt(0.55f), 1u); // and back in
    EXPECT_EQ(arrowLog->contacts, (Names{"wall", "wall"}));
}

TEST_F(TriggerContactTest, AFastArrowSteppedThroughReportsOnce) {
    std::size_t total = 0;
    for (float x = -3; x <= 3; x += 0.25f)
        total += StepAt(x);
    EXPECT_EQ(total, 1u);
    EXPECT_EQ(arrowLog->contacts.size(), 1u);
}

TEST_F(TriggerContactTest, EveryLiveComponentOnBothObjectsHearsOfIt) {
    auto* second = wall->AddComponent<ContactRecorder>();
    auto* disabled = wall->AddComponent<ContactRecorder>();
    disabled->SetEnabled(false);
    StepAt(0);
    EXPECT_EQ(second->contacts, (Names{"arrow"}));
    EXPECT_TRUE(disabled->contacts.empty());
    EXPECT_EQ(wallLog->contacts, (Names{"arrow"}));
}

TEST_F(TriggerContactTest, ContactsNeedALiveTriggerOnAnotherObjectOnLayersThatMeet) {
    // A solid ball on the arrow's place instead of the trigger: solids report nothing.
    arrow->GetComponent<SphereCollider>()->SetTrigger(false);
    EXPECT_EQ(StepAt(0), 0u);
    arrow->GetComponent<SphereCollider>()->SetTrigger(true);
    EXPECT_EQ(StepAt(0), 1u); // a trigger again: a new contact
    EXPECT_EQ(StepAt(5), 0u);

    wall->SetLayer(5);
    arrow->SetLayer(6);
    physics.SetLayersCollide(5, 6, false);
    EXPECT_EQ(StepAt(0), 0u);
    physics.SetLayersCollide(5, 6, true);
    EXPECT_EQ(StepAt(0), 1u);
    EXPECT_EQ(StepAt(5), 0u);

    arrow->GetComponent<SphereCollider>()->SetEnabled(false);
    EXPECT_EQ(StepAt(0), 0u);
    arrow->GetComponent<SphereCollider>()->SetEnabled(true);
    wall->SetActive(false);
    EXPECT_EQ(StepAt(0), 0u);
    EXPECT_EQ(arrowLog->contacts, (Names{"wall", "wall"}));

    // Colliders of one object never touch each other, whatever their flags.
    arrow->AddComponent<BoxCollider>(Vector3{3, 3, 3});
    EXPECT_EQ(StepAt(0), 0u);
    EXPECT_EQ(arrowLog->contacts.size(), 2u);
}

TEST_F(TriggerContactTest, TriggersMeetTriggersAndMovingBodies) {
    SceneObject* zone = CreateObject("zone");
    zone->GetTransform().SetPosition({10, 1, 0});
    zone->AddComponent<BoxCollider>(Vector3{2, 2, 2})->SetTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactRecorder>();
    StepAt(9.5f);
    EXPECT_EQ(zoneLog->contacts, (Names{"arrow"}));
    EXPECT_EQ(arrowLog->contacts, (Names{"zone"}));

    // An enemy walking into the zone: a kinematic body moved by code.
    SceneObject* enemy = CreateObject("enemy");
    enemy->GetTransform().SetPosition({14, 0, 0});
    enemy->AddComponent<Rigidbody>()->SetKinematic(true);
    enemy->AddComponent<BoxCollider>(Vector3{0.6f, 1.2f, 0.4f}, Vector3{0, 0.6f, 0});
    for (int i = 0; i < 60; ++i) {
        enemy->GetTransform().Translate({-0.05f, 0, 0});
        StepAt(20);
    }
    EXPECT_EQ(zoneLog->contacts, (Names{"arrow", "enemy"}));

    // A crate falling through a zone under it.
    SceneObject* crate = CreateObject("crate");
    crate->GetTransform().SetPosition({-10, 5, 0});
    crate->AddComponent<BoxCollider>(Vector3{0.5f, 0.5f, 0.5f});
    crate->AddComponent<Rigidbody>();
    auto* crateLog = crate->AddComponent<ContactRecorder>();
    SceneObject* pit = CreateObject("pit");
    pit->GetTransform().SetPosition({-10, 2, 0});
    pit->AddComponent<SphereCollider>(0.5f)->SetTrigger(true);
    for (int i = 0; i < 100; ++i)
        StepAt(20);
    EXPECT_EQ(crateLog->contacts, (Names{"pit"}));
}

// Triggers on a layer that does not meet itself are paired apart from the rest of the world;
// they must still meet whatever moves onto them, other such layers they meet, and queries.
TEST_F(TriggerContactTest, ArrowsOnALayerThatSkipsItselfStillMeetAllElse) {
    physics.SetLayersCollide(1, 1, false);
    physics.SetLayersCollide(2, 2, false);
    arrow->SetLayer(1);
    SceneObject* bolt = CreateObject("bolt");
    bolt->SetLayer(2);
    bolt->GetTransform().SetPosition({4, 1, 0});
    bolt->AddComponent<SphereCollider>(0.1f)->SetTrigger(true);
    auto* boltLog = bolt->AddComponent<ContactRecorder>();
    SceneObject* twin = CreateObject("twin");
    twin->SetLayer(1);
    twin->GetTransform().SetPosition({4, 1, 0});
    twin->AddComponent<SphereCollider>(0.1f)->SetTrigger(true);

    EXPECT_EQ(StepAt(0), 1u) << "the arrow flies into the wall";
    EXPECT_EQ(StepAt(-3), 0u);
    wall->GetTransform().SetPosition({-3, 1, 0});
    EXPECT_EQ(StepAt(-3), 1u) << "the wall moves onto the arrow that stands still";
    EXPECT_EQ(StepAt(4), 0u);
    EXPECT_EQ(arrowLog->contacts, (Names{"wall", "wall", "bolt"}))
        << "layers 1 and 2 meet; the twin on the arrow's own layer does not count";
    EXPECT_EQ(boltLog->contacts, (Names{"twin", "arrow"})) << "the twin was on it from the start";

    EXPECT_EQ(StepAt(-2), 0u);
    physics.SetLayersCollide(1, 2, false);
    EXPECT_EQ(StepAt(4), 0u);
    EXPECT_EQ(boltLog->contacts.size(), 2u);

    std::vector<std::string> found;
    for (Collider* collider : physics.OverlapSphere({4, 1, 0}, 0.5f, LayerMask::All()))
        found.push_back(collider->Owner().Name());
    EXPECT_EQ(found, (Names{"arrow", "bolt", "twin"}));
    const auto hit = physics.Raycast({4, 5, 0}, {0, -1, 0}, 10, LayerMask::Of({2}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->Owner().Name(), "bolt");
}

// A collider that changes layer while it stands still meets, from the next step, what its
// new layer meets and no longer what only its old one met: also when it moves into or out
// of the layers whose triggers are paired apart, and when it is a solid of a body.
TEST_F(TriggerContactTest, AColliderThatChangesLayerMeetsWhatItsNewLayerMeets) {
    physics.SetLayersCollide(1, 1, false); // arrows on 1 are paired apart from the rest
    physics.SetLayersCollide(1, 5, false);
    physics.SetLayersCollide(2, 5, false);
    wall->SetLayer(5);
    arrow->SetLayer(2);
    SceneObject* twin = CreateObject("twin");
    twin->SetLayer(1);
    twin->GetTransform().SetPosition({0, 1, 0});
    twin->AddComponent<SphereCollider>(0.1f)->SetTrigger(true);
    SceneObject* enemy = CreateObject("enemy");
    enemy->SetLayer(5);
    enemy->GetTransform().SetPosition({0, 0, 0});
    enemy->AddComponent<Rigidbody>()->SetKinematic(true);
    enemy->AddComponent<BoxCollider>(Vector3{0.6f, 1.2f, 0.4f}, Vector3{0, 1, 0});

    struct Case {
        const char* what;
        SceneObject* changed;
        int layer;
        Names starts; // what the arrow is told of in the step after the change
    };
    const Case cases[] = {
        {"the arrow stands in the wall, the enemy and the twin", nullptr, 2, {"twin"}},
        {"onto the layer that meets nothing of them", arrow, 1, {}},
        {"onto the layer that meets them all", arrow, 0, {"wall", "twin", "enemy"}},
        {"onto a layer the wall's and the enemy's do not meet", arrow, 2, {}},
        {"the enemy's body onto a layer the arrow's meets", enemy, 0, {"enemy"}},
        {"the wall onto one too", wall, 3, {"wall"}},
        {"the twin out of the layers paired apart, onto one the arrow's does not meet",
         twin,
         5,
         {}},
        {"the twin onto one the arrow's meets", twin, 0, {"twin"}},
        {"the twin onto one the arrow's does not meet again", twin, 5, {}},
        {"the twin back among the layers paired apart", twin, 1, {"twin"}},
    };
    ArrowTo(0);
    for (const Case& change : cases) {
        if (change.changed)
            change.changed->SetLayer(change.layer);
        const std::size_t before = arrowLog->contacts.size();
        runtime.Step(Step);
        const Names starts(arrowLog->contacts.begin() + static_cast<std::ptrdiff_t>(before),
                           arrowLog->contacts.end());
        EXPECT_EQ(std::set<std::string>(starts.begin(), starts.end()),
                  std::set<std::string>(change.starts.begin(), change.starts.end()))
            << change.what;
    }
}

// Each changed object joins the world on a layer that its partner's does not meet, so the
// proxy it joins with turns their pair away by its filter group and mask alone. The proxy a
// layer change puts in its place must carry the new layer's group and mask: with the old
// ones the pair stays turned away, however the layers' own rules read.
TEST_F(TriggerContactTest, AChangedLayersNewProxyFiltersByTheNewLayer) {
    physics.SetLayersCollide(1, 1, false); // triggers on 1 are paired apart from the rest
    physics.SetLayersCollide(1, 5, false);
    physics.SetLayersCollide(5, 6, false);
    enum class Changed { Trigger, Wall, Body };
    struct Case {
        const char* what;
        Changed changed;
        int joinLayer;    // of the changed object, as it joins the world
        int partnerLayer; // of the other one, which stays
    };
    const Case cases[] = {
        {"a trigger paired apart joins everything", Changed::Trigger, 1, 5},
        {"a trigger joins what its layer did not meet", Changed::Trigger, 6, 5},
        {"a wall joins what its layer did not meet", Changed::Wall, 6, 5},
        {"a moving figure's body joins what its layer did not meet", Changed::Body, 6, 5},
    };
    float x = 20;
    for (const Case& c : cases) {
        x += 10;
        const bool triggerChanges = c.changed == Changed::Trigger;
        SceneObject* shot = CreateObject("shot");
        shot->SetLayer(triggerChanges ? c.joinLayer : c.partnerLayer);
        shot->GetTransform().SetPosition({x, 1, 0});
        shot->AddComponent<SphereCollider>(0.1f)->SetTrigger(true);
        auto* shotLog = shot->AddComponent<ContactRecorder>();
        SceneObject* target = CreateObject("target");
        target->SetLayer(triggerChanges ? c.partnerLayer : c.joinLayer);
        target->GetTransform().SetPosition({x, 0, 0});
        if (c.changed == Changed::Body)
            target->AddComponent<Rigidbody>()->SetKinematic(true);
        target->AddComponent<BoxCollider>(Vector3{1, 2, 1}, Vector3{0, 1, 0});

        runtime.Step(Step);
        EXPECT_TRUE(shotLog->contacts.empty()) << c.what << ": the layers do not meet yet";
        (triggerChanges ? shot : target)->SetLayer(0);
        runtime.Step(Step);
        EXPECT_EQ(shotLog->contacts, (Names{"target"})) << c.what;
    }
}

TEST_F(TriggerContactTest, ABodysOwnTriggersNeverReportItsOwnColliders) {
    SceneObject* enemy = CreateObject("enemy");
    enemy->GetTransform().SetPosition({10, 0, 0});
    enemy->AddComponent<Rigidbody>()->SetKinematic(true);
    enemy->AddComponent<BoxCollider>(Vector3{0.6f, 1.2f, 0.4f}, Vector3{0, 0.6f, 0});
    enemy->AddComponent<CapsuleCollider>(0.5f, 2.2f, 1, Vector3{0, 1, 0})->SetTrigger(true);
    auto* enemyLog = enemy->AddComponent<ContactRecorder>();
    SceneObject* head = CreateObject("head", &enemy->GetTransform());
    head->GetTransform().SetLocalPosition({0, 1.4f, 0});
    head->AddComponent<SphereCollider>(0.25f)->SetTrigger(true);
    auto* headLog = head->AddComponent<ContactRecorder>();
    StepAt(20);
    StepAt(20);
    EXPECT_TRUE(enemyLog->contacts.empty());
    EXPECT_TRUE(headLog->contacts.empty());
    // The arrow at the head touches the head trigger and the hit zone capsule, not the box.
    arrow->GetTransform().SetPosition({10, 1.5f, 0});
    runtime.Step(Step);
    EXPECT_EQ(arrowLog->contacts, (Names{"enemy", "head"}));
    EXPECT_EQ(enemyLog->contacts, (Names{"arrow"}));
    EXPECT_EQ(headLog->contacts, (Names{"arrow"}));
}

TEST_F(TriggerContactTest, ArrowTeleportedByCodeIsMetWhereItNowIs) {
    EXPECT_EQ(StepAt(-2), 0u);
    EXPECT_EQ(StepAt(0.3f), 1u);
    EXPECT_EQ(StepAt(8), 0u);
    EXPECT_EQ(StepAt(-0.3f), 1u);
}

// An arrow growing in (or riding an enemy that squashes) changes size every step, standing
// still: what it touches and what queries find follow its size in that very step.
TEST_F(TriggerContactTest, AnArrowThatGrowsOrShrinksTouchesAtItsScaledSize) {
    ArrowTo(-1.25f); // 0.75 from the wall: its radius of 0.1 reaches it from scale 7.5 on
    struct Case {
        float scale;
        std::size_t contacts;
        bool foundAtTip; // by a query 0.7 out from its centre, away from the wall
    };
    const Case cases[] = {{0, 0, false}, {2, 0, false}, {7, 0, true},
                          {8, 1, true},  {10, 0, true}, {3, 0, false},
                          {8, 1, true},  {0, 0, false}, {7.6f, 1, true}};
    for (const Case& c : cases) {
        arrow->GetTransform().SetLocalScale(Vector3::One() * c.scale);
        EXPECT_EQ(StepAt(-1.25f), c.contacts) << "at scale " << c.scale;
        EXPECT_EQ(physics.OverlapSphere({-1.95f, 1, 0}, 0.05f, LayerMask::All()).size(),
                  c.foundAtTip ? 1u : 0u)
            << "at scale " << c.scale;
    }
    EXPECT_EQ(arrowLog->contacts, (Names{"wall", "wall", "wall"}));
}

// An arrow's broadphase box reaches well ahead of it along its flight, so it pairs with the
// wall some steps before it gets there; the exact shape test waits until the arrow's own
// bounds reach the wall. Leaving the world drops its proxy and its pair.
TEST_F(TriggerContactTest, AnArrowIsShapeTestedOnlyOnceItsOwnBoundsReachTheWall) {
    const PhysicsCounts start = physics.Counts();
    int pairedAtStep = -1;
    int touchedAtStep = -1;
    for (int step = 0; step < 40 && touchedAtStep < 0; ++step) {
        const float x = -3 + 0.125f * static_cast<float>(step); // eighths: exact
        const PhysicsCounts before = physics.Counts();
        const std::size_t contacts = StepAt(x);
        const PhysicsCounts after = physics.Counts();
        if (pairedAtStep < 0 && after.pairsAdded > before.pairsAdded)
            pairedAtStep = step;
        if (x + 0.1f < -0.5f) {
            EXPECT_EQ(contacts, 0u) << "at " << x;
            EXPECT_EQ(after.triggerTests, start.triggerTests)
                << "no shape test while the arrow's own bounds end short of the wall, at " << x;
        } else {
            touchedAtStep = step;
            EXPECT_EQ(contacts, 1u) << "at " << x;
            EXPECT_GT(after.triggerTests, before.triggerTests);
        }
    }
    ASSERT_EQ(touchedAtStep, 20) << "at x = -0.5, its edge 0.1 into the wall";
    EXPECT_GE(pairedAtStep, 0);
    EXPECT_LE(pairedAtStep, touchedAtStep - 3) << "the box reached the wall steps ahead";
    const PhysicsCounts flown = physics.Counts();
    EXPECT_EQ(flown.pairsAdded - start.pairsAdded, 1u) << "a renewed box finds the wall once";
    EXPECT_GT(flown.boxRenewals, start.boxRenewals);
    EXPECT_LT(flown.boxRenewals - start.boxRenewals, 10u) << "the box holds for several moves";

    arrow->GetComponent<SphereCollider>()->SetEnabled(false);
    const PhysicsCounts gone = physics.Counts();
    EXPECT_EQ(gone.proxiesDropped - flown.proxiesDropped, 1u);
    EXPECT_EQ(gone.pairsRemoved - flown.pairsRemoved, 1u);
    arrow->GetComponent<SphereCollider>()->SetEnabled(true);
    EXPECT_EQ(physics.Counts().proxiesMade - gone.proxiesMade, 1u);
    EXPECT_EQ(StepAt(-0.5f), 1u) << "back in the world, inside the wall: a new contact";
}

// The world is told of moves by the transforms' change counts, not by comparing placements:
// a move anywhere above a collider must reach it, and one that stands still while the other
// side moves into it must still be met.
TEST_F(TriggerContactTest, MovesThroughParentsAndMovesIntoAStandingColliderAreMet) {
    SceneObject* quiver = CreateObject("quiver");
    SceneObject* holder = CreateObject("holder", &quiver->GetTransform());
    arrow->GetTransform().SetParent(&holder->GetTransform(), false);
    arrow->GetTransform().SetLocalPosition(Vector3::Zero());
    quiver->GetTransform().SetPosition({-2, 1, 0});
    runtime.Step(Step);
    ASSERT_TRUE(wallLog->contacts.empty());

    struct Case {
        const char* what;
        std::function<void()> move;
        std::size_t contacts; // the wall's, in the step after the move
    };
    const Case cases[] = {
        {"the grandparent moves the arrow in",
         [&] {
             quiver->GetTransform().SetPosition({0, 1, 0});
         },
         1},
        {"nothing moves", [] {}, 0},
        {"the parent takes it out",
         [&] {
             holder->GetTransform().SetLocalPosition({3, 0, 0});
         },
         0},
        {"the wall moves onto the standing arrow",
         [&] {
             wall->GetTransform().SetPosition({3, 1, 0});
         },
         1},
        {"neither moves again", [] {}, 0},
        {"the wall leaves",
         [&] {
             wall->GetTransform().SetPosition({0, 1, 0});
         },
         0},
        {"the grandparent turns it to the other side",
         [&] { quiver->GetTransform().SetRotation(Quaternion::Euler(0, 180, 0)); }, 0},
        {"the grandparent shrinks it onto the wall",
         [&] {
             quiver->GetTransform().SetLocalScale({0.1f, 0.1f, 0.1f});
         },
         1},
    };
    for (const Case& c : cases) {
        const std::size_t before = wallLog->contacts.size();
        c.move();
        runtime.Step(Step);
        EXPECT_EQ(wallLog->contacts.size() - before, c.contacts) << c.what;
    }
}

TEST_F(TriggerContactTest, CallbackThatDeactivatesTheArrowIsSafe) {
    // A second target overlapping the first, so the arrow starts two contacts in one step.
    SceneObject* shield = CreateObject("shield");
    shield->GetTransform().SetPosition({0, 1, 0});
    shield->AddComponent<SphereCollider>(0.6f);
    auto* shieldLog = shield->AddComponent<ContactRecorder>();
    arrowLog->onContact = [&](Collider&) { arrow->SetActive(false); };
    StepAt(0);
    EXPECT_FALSE(arrow->ActiveInHierarchy());
    // Whoever came first heard of it; after the arrow went, nobody else did.
    EXPECT_EQ(arrowLog->contacts.size(), 1u);
    EXPECT_LE(wallLog->contacts.size() + shieldLog->contacts.size(), 1u);
    for (int i = 0; i < 5; ++i)
        StepAt(0);
    EXPECT_EQ(arrowLog->contacts.size(), 1u);
    // Pooled and shot again, it reports afresh.
    arrowLog->onContact = nullptr;
    arrow->SetActive(true);
    StepAt(0);
    EXPECT_EQ(arrowLog->contacts.size(), 3u);
}

TEST_F(TriggerContactTest, CallbackThatDestroysTheOtherObjectIsSafe) {
    // An enemy of three colliders: the arrow touches all three in the same step.
    SceneObject* enemy = CreateObject("enemy");
    enemy->GetTransform().SetPosition({5, 0, 0});
    enemy->AddComponent<Rigidbody>()->SetKinematic(true);
    enemy->AddComponent<BoxCollider>(Vector3{0.6f, 1.2f, 0.4f}, Vector3{0, 0.6f, 0});
    enemy->AddComponent<SphereCollider>(0.3f, Vector3{0, 1.1f, 0});
    enemy->AddComponent<CapsuleCollider>(0.5f, 2.2f, 1, Vector3{0, 1, 0})->SetTrigger(true);
    auto* enemyLog = enemy->AddComponent<ContactRecorder>();
    arrowLog->onContact = [](Collider& other) { DestroyNow(&other.Owner()); };
    const Ref<SceneObject> enemyRef = enemy;
    StepAt(5);
    EXPECT_FALSE(enemyRef);
    EXPECT_EQ(arrowLog->contacts, (Names{"enemy"}));
    (void)enemyLog; // destroyed with its object

    // The same with the end-of-frame Destroy: the enemy lives on to the frame's end, and the
    // contacts of this step still reach it.
    SceneObject* second = CreateObject("second");
    second->GetTransform().SetPosition({-5, 0, 0});
    second->AddComponent<BoxCollider>(Vector3{0.6f, 1.2f, 0.4f}, Vector3{0, 0.6f, 0});
    auto* secondLog = second->AddComponent<ContactRecorder>();
    secondLog->onContact = [&](Collider&) { Destroy(second); };
    arrowLog->onContact = nullptr;
    const Ref<SceneObject> secondRef = second;
    StepAt(-5);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(arrowLog->contacts, (Names{"enemy", "second"}));
    EXPECT_EQ(physics.ColliderCount(), 2u); // the wall and the arrow
}

TEST_F(TriggerContactTest, CallbackThatDisablesCollidersOrMovesThingsIsSafe) {
    SceneObject* shield = CreateObject("shield");
    shield->GetTransform().SetPosition({0, 1, 0});
    auto* shieldCollider = shield->AddComponent<SphereCollider>(0.6f);
    wallLog->onContact = [&](Collider& other) {
        other.SetEnabled(false);
        shieldCollider->SetEnabled(false);
        wall->GetTransform().SetPosition({50, 0, 0});
        CreateObject("spark")->AddComponent<SphereCollider>(1.0f)->SetTrigger(true);
    };
    StepAt(0);
    for (int i = 0; i < 3; ++i)
        StepAt(0);
    EXPECT_EQ(wallLog->contacts.size(), 1u);
    EXPECT_FALSE(arrow->GetComponent<SphereCollider>()->Enabled());
}

// The world only collects the contacts of a step; the runtime hands them out once the step is
// over, so a callback finds the world at rest and may query it. One that throws is reported
// with its object's name and stops no other.
TEST_F(TriggerContactTest, CallbacksRunAfterTheStepAndAThrowingOneStopsNoOther) {
    SceneObject* shield = CreateObject("shield");
    shield->GetTransform().SetPosition({0, 1, 0});
    shield->AddComponent<SphereCollider>(0.6f);
    auto* shieldLog = shield->AddComponent<ContactRecorder>();
    auto* thrower = wall->AddComponent<ContactRecorder>();
    auto* afterThrower = wall->AddComponent<ContactRecorder>();
    std::vector<bool> stepping;
    std::vector<std::size_t> found;
    arrowLog->onContact = [&](Collider&) {
        stepping.push_back(physics.Stepping());
        found.push_back(physics.OverlapSphere({0, 1, 0}, 0.05f, LayerMask::All()).size());
    };
    thrower->onContact = [](Collider&) { throw std::runtime_error("the string snapped"); };
    LogCapture log;
    EXPECT_EQ(StepAt(0), 1u);
    EXPECT_EQ(arrowLog->contacts, (Names{"wall", "shield"}));
    EXPECT_EQ(stepping, (std::vector<bool>{false, false}));
    EXPECT_EQ(found, (std::vector<std::size_t>{3, 3})) << "the arrow, the wall and the shield";
    EXPECT_EQ(thrower->contacts, (Names{"arrow"}));
    EXPECT_EQ(afterThrower->contacts, (Names{"arrow"}));
    EXPECT_EQ(shieldLog->contacts, (Names{"arrow"}));
    EXPECT_TRUE(log.Contains("OnTriggerContact of a component on 'wall' failed: the string snapped",
                             LogLevel::Error));
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(physics.StartedContacts().size() == 2u) << "kept until the next step";
    StepAt(0);
    EXPECT_TRUE(physics.StartedContacts().empty());
}

// Many fast arrows and walking enemies: every contact start must match what an exhaustive
// test of every arrow against every collider says, step by step.
// The enemies the arrows fly at: kinematic bodies with a box and a head sphere, or (as the
// game's enemies) the same two shapes as triggers of their own, which the arrows' sensors are
// paired with from either side as both move.
struct EnemyKind {
    const char* name;
    bool body;
};

void PrintTo(const EnemyKind& kind, std::ostream* out) {
    *out << kind.name;
}

class TriggerContactCountTest : public ::testing::TestWithParam<EnemyKind> {};

TEST_P(TriggerContactCountTest, ContactStartsMatchAnExhaustiveCount) {
    const bool bodies = GetParam().body;
    Runtime runtime;
    Random random(5);
    struct Enemy {
        SceneObject* object;
        Vector3 velocity;
    };
    struct Arrow {
        SceneObject* object;
        Vector3 velocity;
        ContactRecorder* log;
    };
    std::vector<Enemy> enemies;
    std::vector<Arrow> arrows;
    for (int i = 0; i < 12; ++i) {
        SceneObject* enemy = CreateObject("enemy " + std::to_string(i));
        enemy->GetTransform().SetPosition(
            {random.Range(-4.0f, 4.0f), 0, random.Range(-4.0f, 4.0f)});
        if (bodies)
            enemy->AddComponent<Rigidbody>()->SetKinematic(true);
        enemy->AddComponent<BoxCollider>(Vector3{0.6f, 1.2f, 0.4f}, Vector3{0, 0.6f, 0})
            ->SetTrigger(!bodies);
        enemy->AddComponent<SphereCollider>(0.2f, Vector3{0, 1.4f, 0})->SetTrigger(!bodies);
        enemies.push_back({enemy, {random.Range(-1.0f, 1.0f), 0, random.Range(-1.0f, 1.0f)}});
    }
    for (int i = 0; i < 60; ++i) {
        SceneObject* arrow = CreateObject("arrow " + std::to_string(i));
        arrow->GetTransform().SetPosition(
            {random.Range(-5.0f, 5.0f), random.Range(0.0f, 2.0f), random.Range(-5.0f, 5.0f)});
        arrow->AddComponent<SphereCollider>(0.08f)->SetTrigger(true);
        // Up to 60 m/s, over a metre a step, as the archers' arrows fly.
        arrows.push_back({arrow, random.OnUnitSphere() * random.Range(2.0f, 60.0f),
                          arrow->AddComponent<ContactRecorder>()});
    }
    // Arrows do not meet arrows here, so only arrow against enemy pairs count.
    runtime.Physics().SetLayersCollide(0, 0, true);
    for (Arrow& arrow : arrows)
        arrow.object->SetLayer(1);
    runtime.Physics().SetLayersCollide(1, 1, false);

    auto overlapping = [&] {
        std::set<std::pair<int, int>> pairs; // arrow, enemy * 2 + (0 body, 1 head)
        for (int a = 0; a < static_cast<int>(arrows.size()); ++a) {
            const ColliderShape tip =
                ColliderShape::Sphere(arrows[a].object->GetTransform().Position(),
                                      0.08f * arrows[a].object->GetTransform().LocalScale().x);
            for (int e = 0; e < static_cast<int>(enemies.size()); ++e) {
                const Vector3 at = enemies[e].object->GetTransform().Position();
                const ColliderShape body = ColliderShape::Box(
                    at + Vector3{0, 0.6f, 0}, Quaternion::Identity(), {0.3f, 0.6f, 0.2f});
                const ColliderShape head = ColliderShape::Sphere(at + Vector3{0, 1.4f, 0}, 0.2f);
                if (ColliderShape::Overlap(tip, body))
                    pairs.insert({a, e * 2});
                if (ColliderShape::Overlap(tip, head))
                    pairs.insert({a, e * 2 + 1});
            }
        }
        return pairs;
    };

    std::set<std::pair<int, int>> before;
    std::size_t starts = 0;
    for (int step = 0; step < 150; ++step) {
        for (Arrow& arrow : arrows) {
            Vector3 p = arrow.object->GetTransform().Position() + arrow.velocity * Step;
            // Bounce inside the field.
            if (std::fabs(p.x) > 5)
                arrow.velocity.x = -arrow.velocity.x;
            if (p.y < 0 || p.y > 2)
                arrow.velocity.y = -arrow.velocity.y;
            if (std::fabs(p.z) > 5)
                arrow.velocity.z = -arrow.velocity.z;
            arrow.object->GetTransform().SetPosition(p);
            // Half the arrows grow in and shrink again, as arrows do at both ends of a
            // flight, so their boxes change size while they move.
            if (&arrow - arrows.data() < 30)
                arrow.object->GetTransform().SetLocalScale(
                    Vector3::One() * (step < 75 ? 0.2f + 0.03f * static_cast<float>(step)
                                                : 2.45f - 0.02f * static_cast<float>(step - 75)));
            arrow.log->contacts.clear();
        }
        for (Enemy& enemy : enemies)
            enemy.object->GetTransform().Translate(enemy.velocity * Step);
        runtime.Step(Step);

        const auto now = overlapping();
        for (int a = 0; a < static_cast<int>(arrows.size()); ++a) {
            std::multiset<std::string> expected;
            for (const auto& [arrow, touched] : now)
                if (arrow == a && !before.count({arrow, touched}))
                    expected.insert(enemies[touched / 2].object->Name());
            const std::multiset<std::string> got(arrows[a].log->contacts.begin(),
                                                 arrows[a].log->contacts.end());
            EXPECT_EQ(got, expected) << "arrow " << a << " in step " << step;
            starts += expected.size();
        }
        before = now;
    }
    EXPECT_GT(starts, 30u); // the arrows did meet the enemies
}

INSTANTIATE_TEST_SUITE_P(Enemies, TriggerContactCountTest,
                         ::testing::Values(EnemyKind{"KinematicBodies", true},
                                           EnemyKind{"TriggersOfTheirOwn", false}),
                         [](const ::testing::TestParamInfo<EnemyKind>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace engine

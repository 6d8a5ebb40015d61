/*
 * Builds the same small scene afresh for each test and asks the physics world which colliders a
 * sphere, a box or a ray meets. Colliders are labelled as they are added, and results are turned
 * back into labels in the order the world returned them, so the comparisons check order as well as
 * membership. Moving a transform reaches the queries only after a step or a call to
 * SyncTransforms, whereas changes to layer, enabled state or collider size show at once. Tests
 * that move things depend on that difference.
 */
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace engine {
namespace {

using Labels = std::vector<std::string>;

// A small field: a crate, a ball, a trigger post, an enemy (kinematic body with a body box and
// a head sphere), a beam turned 45 degrees, and two colliders that must never be found.
class OverlapQueryTest : public ::testing::Test {
protected:
    // Must stay declared before the reference below, which is initialised from it.
    Runtime runtime;
    PhysicsWorld& physics = runtime.Physics();
    // Keyed by address, so a collider has to go through Add before a query may return it; looking
    // up one without a label throws.
    std::map<const Collider*, std::string> labels;

    // The order in which colliders are added here is the order the expected lists use, so moving a
    // line changes what several tests must expect. The layers are 0 for crate and beam, 1 for the
    // ball, 2 for the post and 3 for the enemy.
    void SetUp() override {
        // Components take full sizes, not half extents: this crate spans -1 to 1 in x and z, and 0
        // to 2 in y.
        crate =
            Add(Place("crate", {0, 1, 0}, 0)->AddComponent<BoxCollider>(Vector3{2, 2, 2}), "crate");
        ball = Add(Place("ball", {5, 0.5f, 0}, 1)->AddComponent<SphereCollider>(0.5f), "ball");
        // The height of 2 includes both caps, so the post reaches from y = 0 to y = 2.
        post =
            Add(Place("post", {-4, 1, 0}, 2)->AddComponent<CapsuleCollider>(0.3f, 2.0f, 1), "post");
        post->SetTrigger(true);
        enemy = Place("enemy", {0, 0, 6}, 3);
        // Kinematic, so gravity does not pull the enemy down when a test steps the world.
        enemy->AddComponent<Rigidbody>()->SetKinematic(true);
        // The offset lifts the box off the object's origin: it covers y from 0 to 1.2, and the
        // head above it covers 1.2 to 1.6. A probe can therefore touch one without the other.
        Add(enemy->AddComponent<BoxCollider>(Vector3{0.6f, 1.2f, 0.4f}, Vector3{0, 0.6f, 0}),
            "enemy body");
        Add(enemy->AddComponent<SphereCollider>(0.2f, Vector3{0, 1.4f, 0}), "enemy head");
        SceneObject* beam = Place("beam", {0, 0.25f, -6}, 0);
        // The turn swings the long x axis towards negative z, so the beam passes through (1.2,
        // -7.2) in x and z but not through its mirror image (1.2, -4.8).
        beam->GetTransform().SetRotation(Quaternion::Euler(0, 45, 0));
        Add(beam->AddComponent<BoxCollider>(Vector3{4, 0.5f, 0.5f}), "beam");
        // Off by its own switch, while the next one is off through its object; queries have to
        // leave out both kinds.
        Add(Place("disabled", {10, 0, 0}, 0)->AddComponent<BoxCollider>(), "disabled")
            ->SetEnabled(false);
        SceneObject* inactive = Place("inactive", {12, 0, 0}, 0);
        Add(inactive->AddComponent<BoxCollider>(), "inactive");
        inactive->SetActive(false);
        // Tests start from a world that has already been stepped once with the whole scene in
        // place.
        runtime.Step(0.02f);
    }

    // Position and layer are set before the caller adds a collider, so the collider starts out on
    // an object that is already placed.
    SceneObject* Place(const char* name, Vector3 position, int layer) {
        SceneObject* object = CreateObject(name);
        object->GetTransform().SetPosition(position);
        object->SetLayer(layer);
        return object;
    }

    // Hands the collider back, so that a call such as SetEnabled or SetTrigger can follow on the
    // same expression.
    template <class T>
    T* Add(T* collider, std::string label) {
        labels[collider] = std::move(label);
        return collider;
    }

    // Keeps the order of the query's result, and lists a collider twice if the query returned it
    // twice, so duplicates fail a comparison too.
    Labels Named(const std::vector<Collider*>& found) const {
        Labels names;
        for (const Collider* collider : found)
            names.push_back(labels.at(collider));
        return names;
    }

    // By default all layers and triggers are included; tests of the filters pass their own values.
    Labels Sphere(Vector3 centre, float radius, LayerMask mask = LayerMask::All(),
                  bool triggers = true) const {
        return Named(physics.OverlapSphere(centre, radius, mask, triggers));
    }

    BoxCollider* crate = nullptr;
    SphereCollider* ball = nullptr;
    CapsuleCollider* post = nullptr;
    SceneObject* enemy = nullptr;
};

TEST_F(OverlapQueryTest, SphereFindsExactlyTheCollidersItTouches) {
    const struct {
        const char* what;
        Vector3 centre;
        float radius;
        Labels expected;
    } cases[] = {
        {"beside the crate", {1.4f, 1, 0}, 0.5f, {"crate"}},
        {"just short of the crate", {1.6f, 1, 0}, 0.5f, {}},
        {"off the crate's corner, inside its bounds", {1.4f, 2.4f, 1.4f}, 0.6f, {}},
        {"on the crate's corner", {1.4f, 2.4f, 1.4f}, 0.7f, {"crate"}},
        {"beside the ball", {5, 0.5f, 0.9f}, 0.45f, {"ball"}},
        {"short of the ball", {5, 0.5f, 0.9f}, 0.35f, {}},
        {"on the post's cap", {-4, 2.05f, 0}, 0.1f, {"post"}},
        {"over the post's cap", {-4, 2.15f, 0}, 0.1f, {}},
        {"at the enemy's head", {0, 1.7f, 6}, 0.15f, {"enemy head"}},
        {"at the enemy's chest", {0, 1.0f, 5.7f}, 0.15f, {"enemy body"}},
        {"along the turned beam", {1.2f, 0.25f, -7.2f}, 0.1f, {"beam"}},
        {"across the turned beam", {1.2f, 0.25f, -4.8f}, 0.1f, {}},
        {"where only the unlive ones are", {11, 0, 0}, 2.5f, {}},
        {"everything live, in the order it joined",
         {0, 0, 0},
         8,
         {"crate", "ball", "post", "enemy body", "enemy head", "beam"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sphere(c.centre, c.radius), c.expected) << c.what;
}

TEST_F(OverlapQueryTest, TurnedBoxFindsExactlyTheCollidersItTouches) {
    const Quaternion turned = Quaternion::Euler(0, 45, 0);
    const struct {
        const char* what;
        Vector3 centre;
        Vector3 halfExtents;
        Quaternion orientation;
        Labels expected;
    } cases[] = {
        // Turned, its edge reaches 1.41 towards the crate; square on, only 1.
        {"turned box reaching the crate", {0, 1, 2.2f}, {1, 1, 1}, turned, {"crate"}},
        {"square box short of the crate", {0, 1, 2.2f}, {1, 1, 1}, Quaternion::Identity(), {}},
        {"thin box along the beam", {1.2f, 0.25f, -7.2f}, {0.05f, 0.05f, 0.05f}, turned, {"beam"}},
        {"target zone over the enemy", {0, 1, 6}, {1, 1, 1}, turned, {"enemy body", "enemy head"}},
        {"long box between the crate and the post",
         {-2.5f, 1, 0},
         {0.45f, 3, 3},
         Quaternion::Identity(),
         {}},
        {"long box touching the post",
         {-2.5f, 1, 0},
         {1.55f, 0.1f, 0.1f},
         Quaternion::Identity(),
         {"crate", "post"}},
    };
    // The trigger argument is left at its default, which includes triggers: the last row expects
    // the post.
    for (const auto& c : cases)
        EXPECT_EQ(
            Named(physics.OverlapBox(c.centre, c.halfExtents, c.orientation, LayerMask::All())),
            c.expected)
            << c.what;
}

TEST_F(OverlapQueryTest, MaskAndTriggerFlagFilterWhatIsFound) {
    EXPECT_EQ(Sphere({0, 0, 0}, 8, LayerMask::Of({1, 3})),
              (Labels{"ball", "enemy body", "enemy head"}));
    EXPECT_EQ(Sphere({0, 0, 0}, 8, LayerMask::Of({2})), (Labels{"post"}));
    EXPECT_EQ(Sphere({0, 0, 0}, 8, LayerMask::Of({2}), false), Labels{});
    EXPECT_EQ(Sphere({0, 0, 0}, 8, LayerMask::None()), Labels{});
    // The two filters add up: the mask drops crate and beam, and the flag drops the post.
    EXPECT_EQ(Sphere({0, 0, 0}, 8, ~LayerMask::Of({0}), false),
              (Labels{"ball", "enemy body", "enemy head"}));
    // The layer is read as it is now.
    crate->Owner().SetLayer(3);
    EXPECT_EQ(Sphere({0, 1, 0}, 0.1f, LayerMask::Of({3})), (Labels{"crate"}));
}

TEST_F(OverlapQueryTest, DisabledAndInactiveCollidersAreNeverFound) {
    crate->SetEnabled(false);
    ball->Owner().SetActive(false);
    // No step is run after the switches, so leaving and rejoining must take effect straight away.
    EXPECT_EQ(Sphere({0, 0, 0}, 8), (Labels{"post", "enemy body", "enemy head", "beam"}));
    // Brought back, they join again, at the end of the order.
    ball->Owner().SetActive(true);
    // The ball came back first, so it is expected ahead of the crate, although the crate was added
    // first in SetUp.
    crate->SetEnabled(true);
    EXPECT_EQ(Sphere({0, 0, 0}, 8),
              (Labels{"post", "enemy body", "enemy head", "beam", "ball", "crate"}));
    // A parent switched off takes its children's colliders with it.
    SceneObject* holder = CreateObject("holder");
    SceneObject* child = CreateObject("child", &holder->GetTransform());
    Add(child->AddComponent<SphereCollider>(0.5f), "child");
    child->GetTransform().SetPosition({20, 0, 0});
    // The child was moved after its collider was added, so the world has to be told before the
    // query can find it at x = 20.
    physics.SyncTransforms();
    EXPECT_EQ(Sphere({20, 0, 0}, 1), (Labels{"child"}));
    holder->SetActive(false);
    EXPECT_EQ(Sphere({20, 0, 0}, 1), Labels{});
    Destroy(holder);
    runtime.Step(0.02f);
    EXPECT_EQ(physics.ColliderCount(), 6u); // the two unlive ones are not counted
}

TEST_F(OverlapQueryTest, ColliderMovedByCodeIsFoundAtItsNewPlace) {
    ball->GetTransform().SetPosition({20, 0.5f, 0});
    runtime.Step(0.02f);
    EXPECT_EQ(Sphere({20, 0.5f, 0}, 0.1f), (Labels{"ball"}));
    // The old place is searched as well, since a collider left behind there would pass the check
    // above.
    EXPECT_EQ(Sphere({5, 0.5f, 0}, 0.6f), Labels{});

    // Between steps the world has the last step's placement, until asked to catch up.
    ball->GetTransform().SetPosition({30, 0.5f, 0});
    EXPECT_EQ(Sphere({30, 0.5f, 0}, 0.1f), Labels{});
    physics.SyncTransforms();
    EXPECT_EQ(Sphere({30, 0.5f, 0}, 0.1f), (Labels{"ball"}));

    // Moving a parent moves the colliders below it; the enemy's body follows too.
    enemy->GetTransform().SetPosition({0, 0, 16});
    runtime.Step(0.02f);
    // Only the enemy's own transform was moved, yet the head keeps its height offset: 1.4 up at z
    // = 16.
    EXPECT_EQ(Sphere({0, 1.4f, 16}, 0.1f), (Labels{"enemy head"}));
    EXPECT_EQ(Sphere({0, 1.4f, 6}, 0.5f), Labels{});

    // A trigger sphere off its object's centre swings round with a turn and nothing else.
    SceneObject* tip = Place("tip", {8, 1, 0}, 0);
    // The sphere sits 1 to the side of its object, so it is at x = 9; the half turn below takes it
    // to x = 7 while the object stays at 8.
    Add(tip->AddComponent<SphereCollider>(0.2f, Vector3{1, 0, 0}), "tip")->SetTrigger(true);
    runtime.Step(0.02f);
    EXPECT_EQ(Sphere({9, 1, 0}, 0.1f), (Labels{"tip"}));
    tip->GetTransform().SetRotation(Quaternion::Euler(0, 180, 0));
    runtime.Step(0.02f);
    EXPECT_EQ(Sphere({7, 1, 0}, 0.1f), (Labels{"tip"}));
    EXPECT_EQ(Sphere({9, 1, 0}, 0.1f), Labels{});
}

// The scale doubles the crate's half width to 2, so a probe at x = 1.8 now hits. Its top stays at
// 2, and the probe at 2.3 reaches down only to 2.2.
TEST_F(OverlapQueryTest, ScaleAndSizeChangesReshapeTheCollider) {
    crate->GetTransform().SetLocalScale({2, 1, 1}); // now four metres wide
    runtime.Step(0.02f);
    EXPECT_EQ(Sphere({1.8f, 1, 0}, 0.1f), (Labels{"crate"}));
    EXPECT_EQ(Sphere({0, 2.3f, 0}, 0.1f), Labels{});
    // Setters on the collider reshape it without a step. With radius 2 the ball reaches z = 2, and
    // once its centre is moved to z = -1 it reaches only z = 1, short of the probe at 1.8.
    ball->SetRadius(2);
    EXPECT_EQ(Sphere({5, 0.5f, 1.8f}, 0.1f), (Labels{"ball"}));
    ball->SetCentre({0, 0, -1});
    EXPECT_EQ(Sphere({5, 0.5f, 1.8f}, 0.1f), Labels{});
    // Lying down, the post spans x from -5 to -3 and rises only 0.3 above y = 1, so the probe at
    // its old upper end finds nothing.
    post->SetDirection(0); // the post lies down along x
    EXPECT_EQ(Sphere({-4.95f, 1, 0}, 0.1f), (Labels{"post"}));
    EXPECT_EQ(Sphere({-4, 1.8f, 0}, 0.1f), Labels{});
}

TEST_F(OverlapQueryTest, RaycastFindsTheFirstColliderAlongTheRay) {
    // The direction has length 2, but the distance still comes back in world units: from -10 to
    // the post's side at -4.3 is 5.7.
    auto hit = physics.Raycast({-10, 1, 0}, {2, 0, 0}, 100, LayerMask::All());
    ASSERT_TRUE(hit);
    EXPECT_EQ(labels.at(hit->collider), "post");
    EXPECT_NEAR(hit->distance, 5.7f, 1e-4f);
    EXPECT_TRUE(Vector3::ApproxEqual(hit->normal, {-1, 0, 0}, 1e-4f));

    // With triggers left out, the ray goes through the post and stops at the crate's face at x =
    // -1.
    hit = physics.Raycast({-10, 1, 0}, {1, 0, 0}, 100, LayerMask::All(), false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(labels.at(hit->collider), "crate");
    EXPECT_NEAR(hit->distance, 9, 1e-4f);
    EXPECT_TRUE(Vector3::ApproxEqual(hit->point, {-1, 1, 0}, 1e-4f));

    // Starting inside the crate, the ray passes out of it to the ball.
    hit = physics.Raycast({0, 0.5f, 0}, {1, 0, 0}, 100, LayerMask::All());
    ASSERT_TRUE(hit);
    EXPECT_EQ(labels.at(hit->collider), "ball");
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
    // The ball is 4.5 away, so a limit of 4 ends the ray before it.
    EXPECT_FALSE(physics.Raycast({0, 0.5f, 0}, {1, 0, 0}, 4, LayerMask::All()));
    // With the ball masked out nothing is left to hit: the ray starts inside the crate, and the
    // boxes further along x are switched off.
    EXPECT_FALSE(physics.Raycast({0, 0.5f, 0}, {1, 0, 0}, 100, ~LayerMask::Of({1})));

    // Aiming down at the enemy finds its head first.
    hit = physics.Raycast({0, 10, 6}, {0, -1, 0}, 100, LayerMask::Of({3}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(labels.at(hit->collider), "enemy head");
    EXPECT_NEAR(hit->point.y, 1.6f, 1e-4f);
}

TEST_F(OverlapQueryTest, BadQueriesAreRefusedWithAReason) {
    // Must exist before the bad calls, so that their messages are captured.
    LogCapture log;
    EXPECT_TRUE(physics.OverlapSphere({0, 0, 0}, -1, LayerMask::All()).empty());
    EXPECT_TRUE(physics.OverlapBox({0, 0, 0}, {1, -1, 1}, Quaternion::Identity(), LayerMask::All())
                    .empty());
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 0}, 10, LayerMask::All()));
    // One error for each of the three refused queries, and an empty result in place of a failure.
    EXPECT_EQ(log.Errors().size(), 3u);
    const LayerMask mask = LayerMask::Of({4, 40});
    // The layer that is out of range is dropped with an error, and the valid one beside it is
    // kept.
    EXPECT_EQ(mask, LayerMask::Of({4}));
    EXPECT_TRUE(log.Contains("layer 40", LogLevel::Error));
}

} // namespace
} // namespace engine

/*
 * Runs a real world in fixed steps and checks how bodies fall, rest, sleep, take pushes and follow
 * or ignore code that moves their objects. Each test starts with a new runtime with its ground on
 * and gravity at 9.81 downwards; tests that need free flight or their own floor turn the ground
 * off first. Bodies come from one helper that makes a box with mass 1, and time passes only
 * through explicit steps, so the expected numbers are worked out from step counts. Tests that make
 * several bodies in the same place destroy each before making the next.
 */
#include "engine/physics/Rigidbody.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

namespace engine {
namespace {

// Seconds per step. Expected speeds and falls are derived from it, and the step counts were fitted
// to it: 50 steps make one second.
constexpr float Step = 0.02f;

class RigidbodyTest : public ::testing::Test {
protected:
    // Has to be declared ahead of the reference below, which is taken from it during construction.
    Runtime runtime;
    PhysicsWorld& physics = runtime.Physics();

    void Run(int steps) {
        for (int i = 0; i < steps; ++i)
            runtime.Step(Step);
    }

    /// A dynamic unit box (or of `size`) at `position`.
    Rigidbody* Box(const char* name, Vector3 position, Vector3 size = Vector3::One()) {
        SceneObject* object = CreateObject(name);
        object->GetTransform().SetPosition(position);
        // The position is set first and the body is added last, so the body starts at the right
        // place with its collider already there.
        object->AddComponent<BoxCollider>(size);
        return object->AddComponent<Rigidbody>();
    }
};

TEST_F(RigidbodyTest, DynamicBoxFallsUnderGravityAndRestsOnTheGround) {
    Rigidbody* body = Box("crate", {0, 3, 0}, {1, 1, 1});
    Transform& transform = body->GetTransform();
    // A step raises the speed before it moves the body, so step n covers g * dt^2 * n. Over 25
    // steps that adds up to 325 * 9.81 * 0.0004, about 1.28 m, which leaves the box near y = 1.72
    // and still clear of the ground.
    Run(25);
    // Half a second of free fall in steps of 0.02 s: 3 - g * dt^2 * n(n+1)/2.
    EXPECT_NEAR(transform.Position().y, 3 - 9.81f * Step * Step * 25 * 26 / 2, 0.02f);
    EXPECT_NEAR(body->Velocity().y, -9.81f * 0.5f, 0.05f);
    // Four more seconds, far longer than the rest of the fall, so the box has landed and settled.
    // The ground is at y = 0, which puts the centre of a unit box at 0.5.
    Run(200);
    EXPECT_NEAR(transform.Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(transform.Position().x, 0, 0.01f);
    EXPECT_LT(body->Velocity().Magnitude(), 0.05f);
    EXPECT_TRUE(Quaternion::ApproxEqual(transform.Rotation(), Quaternion::Identity(), 1e-3f));
}

TEST_F(RigidbodyTest, BoxOfAnotherSizeRestsAtHalfItsHeight) {
    Rigidbody* body = Box("plank", {0, 2, 0}, {3, 0.4f, 1});
    Run(150);
    EXPECT_NEAR(body->GetTransform().Position().y, 0.2f, 0.02f);
}

TEST_F(RigidbodyTest, WithoutTheGroundBodiesFallThrough) {
    physics.SetGroundEnabled(false);
    Rigidbody* body = Box("crate", {0, 1, 0});
    // One second of fall covers about 5 m, so the box would be near y = -4; the limit of -2 leaves
    // room and still lies well below the ground.
    Run(50);
    EXPECT_LT(body->GetTransform().Position().y, -2);
}

TEST_F(RigidbodyTest, GravityCanBeChangedOrSwitchedOffPerBody) {
    physics.SetGroundEnabled(false);
    Rigidbody* floating = Box("floating", {0, 10, 0});
    floating->SetUseGravity(false);
    Rigidbody* sideways = Box("sideways", {5, 10, 0});
    // Replaces the whole gravity vector, so nothing pulls downwards any more and the second box
    // must keep its height. One second at 2 m/s^2 gives the speed of 2 checked below.
    physics.SetGravity({2, 0, 0});
    Run(50);
    EXPECT_TRUE(Vector3::ApproxEqual(floating->GetTransform().Position(), {0, 10, 0}, 1e-4f));
    EXPECT_NEAR(sideways->Velocity().x, 2.0f, 1e-3f);
    EXPECT_NEAR(sideways->GetTransform().Position().y, 10, 1e-4f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransform) {
    // Moved by code and picked up by the step, or pushed in early for a query: the same.
    for (const bool syncFirst : {false, true}) {
        // A new body for each round, destroyed at its end; one left over from the first round
        // would make the query below find two.
        Rigidbody* body = Box("lift", {0, 1, 0});
        body->SetKinematic(true);
        Transform& transform = body->GetTransform();
        Run(20);
        EXPECT_EQ(transform.Position(), (Vector3{0, 1, 0})); // gravity: no effect
        EXPECT_EQ(body->Velocity(), Vector3::Zero());
        transform.SetPosition({0.1f, 1, 0});
        if (syncFirst)
            physics.SyncTransforms();
        Run(1);
        EXPECT_EQ(transform.Position(), (Vector3{0.1f, 1, 0})); // never written over
        // The speed comes from the distance moved in the step: 0.1 m in 0.02 s is 5 m/s. Syncing
        // early must not use up the move and leave the speed at 0.
        EXPECT_NEAR(body->Velocity().x, 0.1f / Step, 1e-2f) << syncFirst;
        // The world has it at the new place.
        auto found = physics.OverlapSphere({0.1f, 1, 0}, 0.01f, LayerMask::All());
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(&found[0]->Owner(), &body->Owner());
        // The old left face was at -0.5 and the new one is at -0.4, so a probe at -0.45 tells
        // whether the old placement has gone.
        EXPECT_TRUE(physics.OverlapSphere({-0.45f, 1, 0}, 0.01f, LayerMask::All()).empty());
        Run(2); // standing still again
        EXPECT_EQ(body->Velocity(), Vector3::Zero());
        DestroyNow(&body->Owner());
    }
}

TEST_F(RigidbodyTest, KinematicBodyPushesDynamicBodiesAside) {
    // Its front face starts at x = -1.5, one metre short of the crate, so contact comes about
    // halfway through the 50 moves.
    Rigidbody* pusher = Box("pusher", {-2, 0.5f, 0});
    pusher->SetKinematic(true);
    Rigidbody* crate = Box("crate", {0, 0.5f, 0});
    Run(10);
    for (int i = 0; i < 50; ++i) {
        // A small move before each step gives the pusher a steady 2 m/s; a single jump of 2 m
        // would not be the same push.
        pusher->GetTransform().Translate({0.04f, 0, 0});
        runtime.Step(Step);
    }
    // The pusher's front face is at x = 0.5; the crate stays ahead of it.
    EXPECT_GT(crate->GetTransform().Position().x, 0.9f);
}

TEST_F(RigidbodyTest, ForcesAndImpulsesChangeVelocityByTheExpectedAmounts) {
    physics.SetGroundEnabled(false);
    const struct {
        // Force and Impulse are divided by the mass, while Force and Acceleration are multiplied
        // by the step time. A push of 10 on 2 kg therefore changes the speed by 0.1, 0.2, 5 and 10
        // in the order of the rows.
        ForceMode mode;
        float linear;  // expected change of velocity from a push of 10 on a 2 kg body, one step
        // The inertia of a unit cube is mass * (1 + 1) / 12, so 2 kg gives 1/3 and a torque of 10
        // is worth 30 rather than 10 where inertia counts.
        float angular; // from a torque of 10 about y on the same body, inertia 1/3 kg m^2
    } cases[] = {
        {ForceMode::Force, 10 / 2.0f * Step, 10 * 3 * Step},
        {ForceMode::Acceleration, 10 * Step, 10 * Step},
        {ForceMode::Impulse, 10 / 2.0f, 10 * 3.0f},
        {ForceMode::VelocityChange, 10, 10},
    };
    for (const auto& c : cases) {
        Rigidbody* body = Box("probe", {0, 5, 0});
        // Set before the pushes, because an impulse changes the velocity during the call and uses
        // the mass of that moment.
        body->SetMass(2);
        body->SetUseGravity(false);
        // A starting speed shows that pushes add to the velocity and do not replace it.
        body->SetVelocity({1, 0, 0});
        body->AddForce({10, 0, 0}, c.mode);
        body->AddTorque({0, 10, 0}, c.mode);
        runtime.Step(Step);
        EXPECT_NEAR(body->Velocity().x, 1 + c.linear, 1e-4f) << static_cast<int>(c.mode);
        EXPECT_NEAR(body->AngularVelocity().y, c.angular, 1e-3f) << static_cast<int>(c.mode);
        EXPECT_NEAR(body->Velocity().y, 0, 1e-6f);
        runtime.Step(Step); // forces last one step only
        EXPECT_NEAR(body->Velocity().x, 1 + c.linear, 1e-4f) << static_cast<int>(c.mode);
        // The next probe is made at the same spot and would collide with this one.
        DestroyNow(&body->Owner());
    }
}

TEST_F(RigidbodyTest, ImpulsesActAtOnceAndKinematicBodiesIgnorePushes) {
    Rigidbody* body = Box("probe", {0, 5, 0});
    body->AddForce({0, 0, 3}, ForceMode::Impulse);
    // Read before a step has run, so the impulse must have acted inside the call.
    EXPECT_NEAR(body->Velocity().z, 3, 1e-6f);
    Rigidbody* still = Box("still", {3, 5, 0});
    still->SetKinematic(true);
    // VelocityChange takes no account of mass, so if the body stays put it is because it is
    // kinematic, not because it is heavy.
    still->AddForce({0, 0, 3}, ForceMode::VelocityChange);
    Run(5);
    EXPECT_EQ(still->GetTransform().Position(), (Vector3{3, 5, 0}));
}

TEST_F(RigidbodyTest, ExplosionPushFallsLinearlyToNothingAtItsRadius) {
    physics.SetGroundEnabled(false);
    const Vector3 centre{0, 5, 0};
    const struct {
        float distance;
        float expected; // force 10 over radius 10, as an impulse on 1 kg
    } cases[] = {{0.5f, 9.5f}, {5, 5}, {7.5f, 2.5f}, {10, 0}, {12, 0}};
    // The push is 10 * (1 - distance / 10), and 0 from the radius outwards. Distance is measured
    // to the body's centre: at 0.5 the result is 9.5, where the near face at 0.4 would give 9.6.
    for (const auto& c : cases) {
        Rigidbody* body = Box("piece", centre + Vector3{c.distance, 0, 0}, {0.2f, 0.2f, 0.2f});
        body->SetUseGravity(false);
        body->AddExplosionForce(10, centre, 10, 0, ForceMode::Impulse);
        EXPECT_NEAR(body->Velocity().x, c.expected, 1e-4f) << c.distance;
        EXPECT_NEAR(body->Velocity().y, 0, 1e-6f) << c.distance;
        DestroyNow(&body->Owner());
    }
}

TEST_F(RigidbodyTest, ExplosionUpwardsModifierLiftsPiecesAndForceModeSpreadsOverAStep) {
    physics.SetGroundEnabled(false);
    Rigidbody* level = Box("level", {5, 5, 0}, {0.2f, 0.2f, 0.2f});
    Rigidbody* lifted = Box("lifted", {0, 5, 5}, {0.2f, 0.2f, 0.2f});
    for (Rigidbody* body : {level, lifted})
        body->SetUseGravity(false);
    // No mode is given, so this is a continuous force and shows in the velocity only after the
    // step.
    level->AddExplosionForce(100, {0, 5, 0}, 10);
    // The lift of 2 lowers the point the push comes from but not the strength, which still uses
    // the true distance of 5. That is half of 100, so 50 N; the lowered point is 5.39 away and
    // would give about 46.
    lifted->AddExplosionForce(100, {0, 5, 0}, 10, 2);
    runtime.Step(Step);
    // Half strength (50 N for one step on 1 kg) away from the centre.
    EXPECT_NEAR(level->Velocity().x, 50 * Step, 1e-4f);
    EXPECT_NEAR(level->Velocity().y, 0, 1e-5f);
    // From a centre 2 m lower: along (0, 2, 5).
    const Vector3 along = Vector3{0, 2, 5}.Normalized() * (50 * Step);
    EXPECT_TRUE(Vector3::ApproxEqual(lifted->Velocity(), along, 1e-4f)) << lifted->Velocity();
    EXPECT_GT(lifted->Velocity().y, 0.3f);
}

TEST_F(RigidbodyTest, SleepingBodiesStayPutUntilWoken) {
    Rigidbody* body = Box("crate", {0, 3, 0});
    body->Sleep();
    EXPECT_TRUE(body->IsSleeping());
    Run(20);
    // Compared exactly, since a sleeping body must not be moved at all, not even by gravity.
    EXPECT_EQ(body->GetTransform().Position(), (Vector3{0, 3, 0}));
    body->WakeUp();
    EXPECT_FALSE(body->IsSleeping());
    // Twenty steps of fall cover about 0.82 m, so the box should be near y = 2.18.
    Run(20);
    EXPECT_LT(body->GetTransform().Position().y, 2.5f);
    // A body left resting goes to sleep by itself.
    Run(300);
    EXPECT_TRUE(body->IsSleeping());
    body->AddForce({0, 0, 1}, ForceMode::Impulse);
    EXPECT_FALSE(body->IsSleeping());
}

TEST_F(RigidbodyTest, CodeThatMovesADynamicBodyTeleportsIt) {
    Rigidbody* body = Box("crate", {0, 0.5f, 0});
    Run(150);
    // The body has to be asleep here, or the fall after the move would not show that the move woke
    // it.
    ASSERT_TRUE(body->IsSleeping());
    body->GetTransform().SetPosition({4, 3, 0});
    Run(1);
    EXPECT_NEAR(body->GetTransform().Position().x, 4, 1e-4f);
    EXPECT_LT(body->GetTransform().Position().y, 3); // awake and falling from there
    Run(100);
    EXPECT_NEAR(body->GetTransform().Position().y, 0.5f, 0.02f);
}

TEST_F(RigidbodyTest, CollidersOnChildrenJoinTheBodysShape) {
    // Two unit boxes two metres apart, one on the body's object and one on a child.
    Rigidbody* body = Box("barbell", {0, 3, 0});
    SceneObject* end = CreateObject("end", &body->GetTransform());
    // Set in the parent's space, which puts the second box 2 m along x from the first.
    end->GetTransform().SetLocalPosition({2, 0, 0});
    end->AddComponent<BoxCollider>();
    // Both boxes are the same size and the body falls level, so both ends come to rest at the same
    // height.
    Run(150);
    EXPECT_NEAR(body->GetTransform().Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(end->GetTransform().Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(end->GetTransform().Position().x, 2, 0.03f);
    EXPECT_EQ(end->GetComponent<BoxCollider>()->AttachedBody(), body);
    // Two colliders, but the child has no body of its own and is counted with its parent's.
    EXPECT_EQ(physics.BodyCount(), 1u);
}

TEST_F(RigidbodyTest, BodyAddedAfterItsCollidersTakesThemOver) {
    SceneObject* object = CreateObject("late");
    object->GetTransform().SetPosition({0, 2, 0});
    auto* collider = object->AddComponent<BoxCollider>();
    Run(5);
    // A collider without a body is static, so gravity leaves its height exactly as it was set.
    EXPECT_EQ(object->GetTransform().Position().y, 2); // alone it stays put
    EXPECT_EQ(collider->AttachedBody(), nullptr);
    auto* body = object->AddComponent<Rigidbody>();
    // The takeover happens as the body is added, with no step in between.
    EXPECT_EQ(collider->AttachedBody(), body);
    Run(100);
    EXPECT_NEAR(object->GetTransform().Position().y, 0.5f, 0.02f);
}

TEST_F(RigidbodyTest, DisabledBodyLeavesItsCollidersStandingAndComesBackAtRest) {
    Rigidbody* body = Box("crate", {0, 5, 0});
    Run(10);
    body->SetEnabled(false);
    const float stoppedAt = body->GetTransform().Position().y;
    Run(20);
    EXPECT_EQ(body->GetTransform().Position().y, stoppedAt);
    // Only the body is switched off; its collider is still in the world, at the height where the
    // fall stopped.
    EXPECT_EQ(physics.OverlapSphere({0, stoppedAt, 0}, 0.1f, LayerMask::All()).size(), 1u);
    EXPECT_EQ(body->Velocity(), Vector3::Zero());
    body->SetEnabled(true);
    // The body had reached about 2 m/s before it was disabled, and that speed must not return with
    // it.
    EXPECT_EQ(body->Velocity(), Vector3::Zero());
    Run(100);
    EXPECT_NEAR(body->GetTransform().Position().y, 0.5f, 0.02f);
}

TEST_F(RigidbodyTest, LayersThatDoNotCollidePassThroughEachOther) {
    physics.SetGroundEnabled(false);
    SceneObject* floor = CreateObject("floor");
    floor->SetLayer(3);
    floor->AddComponent<BoxCollider>(Vector3{10, 1, 10}); // top at y = 0.5
    Rigidbody* ghost = Box("ghost", {-2, 3, 0});
    // The layer sits on the object, so it is changed through the owner, here before the first
    // step.
    ghost->Owner().SetLayer(4);
    Rigidbody* crate = Box("crate", {2, 3, 0});
    physics.SetLayersCollide(3, 4, false);
    // Asked with the layers the other way round, because a pair has one setting whichever is named
    // first.
    EXPECT_FALSE(physics.LayersCollide(4, 3));
    Run(100);
    EXPECT_LT(ghost->GetTransform().Position().y, -2);
    // The crate is on a layer that still collides with the floor: the floor's top at 0.5 plus half
    // the crate's height gives 1.
    EXPECT_NEAR(crate->GetTransform().Position().y, 1, 0.02f);
}

// A body that changes layer in flight or at rest goes by its new layer from the next step.
TEST_F(RigidbodyTest, ABodyThatChangesLayerCollidesByItsNewLayer) {
    struct Case {
        const char* what;
        int before;
        int after;
        // Number of steps run before the layer changes.
        int stepsBefore;
        bool rests; // on the floor at the end, else fallen through it
    };
    // After 20 steps a crate has fallen only 0.82 m from y = 3, so the ghost turns solid well
    // above the floor. After 100 it has long been at rest, which tests that the change also
    // reaches a body that no longer moves.
    const Case cases[] = {
        {"a ghost made solid in its fall", 4, 0, 20, true},
        {"a crate made a ghost as it rests", 0, 4, 100, false},
        {"a crate onto another solid layer as it rests", 0, 5, 100, true},
    };
    // Side by side, far apart, all in one world.
    physics.SetGroundEnabled(false);
    physics.SetLayersCollide(3, 4, false);
    std::vector<Rigidbody*> bodies;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The floors are 10 wide and 30 apart, so the cases cannot touch each other.
        const float x = 30.0f * static_cast<float>(i);
        SceneObject* floor = CreateObject("floor");
        floor->SetLayer(3);
        floor->GetTransform().SetPosition({x, 0, 0});
        floor->AddComponent<BoxCollider>(Vector3{10, 1, 10}); // top at y = 0.5
        bodies.push_back(Box("crate", {x, 3, 0}));
        bodies.back()->Owner().SetLayer(cases[i].before);
    }
    // The latest change comes at step 100, which leaves 3 seconds for that crate to fall through
    // its floor.
    for (int step = 0; step < 250; ++step) {
        // The layer changes before the step with that number, so the new layer already applies in
        // that step.
        for (std::size_t i = 0; i < std::size(cases); ++i)
            if (step == cases[i].stepsBefore)
                bodies[i]->Owner().SetLayer(cases[i].after);
        runtime.Step(Step);
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const float y = bodies[i]->GetTransform().Position().y;
        if (cases[i].rests)
            EXPECT_NEAR(y, 1, 0.02f) << cases[i].what;
        else
            EXPECT_LT(y, -2) << cases[i].what;
    }
}

TEST_F(RigidbodyTest, MovingAStaticColliderAwayWakesWhatRestedOnIt) {
    physics.SetGroundEnabled(false);
    SceneObject* floor = CreateObject("floor");
    floor->AddComponent<BoxCollider>(Vector3{4, 1, 4});
    // Placed exactly on the floor's top, so it has no fall to settle from before it sleeps.
    Rigidbody* crate = Box("crate", {0, 1, 0});
    Run(150);
    // The crate must be asleep first, since a body that is awake would fall without having to be
    // woken.
    ASSERT_TRUE(crate->IsSleeping());
    // Nothing is called on the crate itself; moving the floor has to wake it. In 20 steps it then
    // drops from 1 to about 0.18, below the limit of 0.5.
    floor->GetTransform().SetPosition({20, 0, 0});
    Run(20);
    EXPECT_LT(crate->GetTransform().Position().y, 0.5f);
}

TEST_F(RigidbodyTest, BadSettingsAreRefusedWithAReason) {
    Rigidbody* body = Box("crate", {0, 5, 0});
    LogCapture log;
    body->SetMass(-1);
    // The last argument is the radius. The falloff divides by it, so 0 is refused with an error.
    body->AddExplosionForce(10, {0, 5, 0}, 0);
    // The refused value leaves the default mass of 1 in place.
    EXPECT_EQ(body->Mass(), 1);
    EXPECT_TRUE(log.Contains("mass -1", LogLevel::Error));
    EXPECT_TRUE(log.Contains("explosion radius", LogLevel::Error));
}

} // namespace
} // namespace engine

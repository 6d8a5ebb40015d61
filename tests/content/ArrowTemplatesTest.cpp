/*
 * Takes arrows and other objects from a level's pools and checks that the templates behind them
 * are complete enough to play. One test reads the arrow's references and the collision layers
 * without firing. Another fires a single arrow and follows it through rise, landing and return to
 * the pool, so its time steps build on one another and must stay in order. The last goes through a
 * list of pool kinds and looks for real meshes or particles.
 */
#include "content/ArrowTemplates.h"

#include "content/GameContentLevel.h"

#include "content/EnemyTemplates.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/archery/ArrowContactController.h"
#include "game/archery/ArrowController.h"
#include "services/PoolElement.h"
#include "services/PoolID.h"

#include <gtest/gtest.h>

namespace content {
namespace {

using Kel::Bowline::ArrowController;
using Kel::Managers::Pool::PoolElement;
using Kel::Managers::Pool::PoolID;

class ArrowTemplatesTest : public ::testing::Test {
protected:
    // Gives null both when the pool hands out nothing and when the object has no ArrowController,
    // so callers assert on the result before using it.
    ArrowController* TakeArrow(engine::Vector3 start) {
        // As the archers take one: at the start, scaled to nothing, to grow in.
        engine::SceneObject* object = level.pools->GetObjectById(
            PoolID::Arrow, start, engine::Quaternion::Identity(), engine::Vector3::Zero());
        return object ? object->GetComponent<ArrowController>() : nullptr;
    }

    /// Where the arrow's head points, from the middle of the arrow.
    engine::Vector3 Heading(const ArrowController& arrow) const {
        // The difference is not normalised, so the tests compare its signs and not its size.
        return arrow.particleInfoTransform->Position() - arrow.GetTransform().Position();
    }

    Testing::GameContentLevel level;
};

TEST_F(ArrowTemplatesTest, TheArrowIsWiredForFlightAndContact) {
    ArrowController* arrow = TakeArrow({0.0f, 1.0f, 0.0f});
    ASSERT_NE(arrow, nullptr);
    engine::SceneObject& root = arrow->Owner();
    ASSERT_TRUE(arrow->rotateTransform);
    EXPECT_TRUE(arrow->rotateTransform->IsChildOf(root.GetTransform()));
    // The count starts at rotateTransform and not at the root, so a part hung straight under the
    // root is left out: it would stay level while the rest tilts.
    EXPECT_GE(
        arrow->rotateTransform->Owner().GetComponentsInChildren<engine::MeshRenderer>().size(), 3u)
        << "shaft, head and fletching turn with the tilt";
    ASSERT_TRUE(arrow->particleInfoTransform);
    ASSERT_TRUE(arrow->trailRenderer);
    EXPECT_TRUE(arrow->trailRenderer->Owner().GetTransform().IsChildOf(root.GetTransform()));

    ASSERT_TRUE(arrow->myCollider);
    EXPECT_TRUE(arrow->myCollider->IsTrigger());
    const engine::PhysicsWorld& physics = level.level.archers.harness.runtime.Physics();
    // The layer is read from the collider's own object, since that is the one the physics pairs
    // below apply to.
    EXPECT_EQ(arrow->myCollider->Owner().Layer(), ArrowLayer);
    EXPECT_FALSE(physics.LayersCollide(ArrowLayer, ArrowLayer)) << "a volley never hits itself";
    EXPECT_TRUE(physics.LayersCollide(ArrowLayer, EnemyLayer));
    // Looked up on the same object as the collider, because trigger contacts are reported there.
    // The link back to the controller is checked next, as a contact without it could not reach the
    // arrow.
    auto* contact = arrow->myCollider->Owner().GetComponent<Kel::Bowline::ArrowContactController>();
    ASSERT_NE(contact, nullptr) << "the collider's contacts must reach the arrow";
    EXPECT_EQ(contact->myArrowControl.Get(), arrow);

    for (const auto* shown : {&arrow->bombArrowOpenObjects, &arrow->fireArrowOpenObjects,
                              &arrow->lightningArrowOpenObjects}) {
        // Stops the test before front() is called on an empty list.
        ASSERT_EQ(shown->size(), 1u);
        ASSERT_TRUE(shown->front());
        EXPECT_TRUE(shown->front()->GetTransform().IsChildOf(root.GetTransform()));
        EXPECT_FALSE(shown->front()->ActiveSelf()) << "a plain arrow shows no skill";
    }
}

TEST_F(ArrowTemplatesTest, TheArrowHopsNoseFirstToItsPointAndGoesBackToThePool) {
    const engine::Vector3 start{0.0f, 1.0f, 0.0f};
    const engine::Vector3 target{0.0f, 1.0f, 6.0f};
    ArrowController* arrow = TakeArrow(start);
    ASSERT_NE(arrow, nullptr);
    arrow->Shot(target, 3.0f, nullptr, 0.0f, 0.0f, 0.0f);
    // One short step moves the arrow off its start, so that the heading reflects the flight and
    // not the pose it was taken in.
    level.Step(0.02f);
    const engine::Vector3 rising = Heading(*arrow);
    EXPECT_GT(rising.z, 0.0f) << "the head leads";
    EXPECT_GT(rising.y, 0.0f) << "nose up on the way up";
    EXPECT_NEAR(rising.x, 0.0f, 1e-4f);

    // jumpTime 1 and height 3 + 1: four units up at half time, there after one second.
    level.Run(0.48f);
    // The two advances so far add up to 0.02 + 0.48 = 0.5 seconds, half the jump. Height is then
    // the start's 1 plus 4, which is 5, and z is half of 6, which is 3.
    EXPECT_NEAR(arrow->GetTransform().Position().y, 5.0f, 0.05f);
    EXPECT_NEAR(arrow->GetTransform().Position().z, 3.0f, 0.05f);
    EXPECT_FLOAT_EQ(arrow->GetTransform().LocalScale().x, 1.35f) << "grown in";
    level.Run(0.5f);
    // Now 1.0 seconds have passed and the arrow must be on the target itself, hence the tighter
    // tolerance than at half time.
    EXPECT_NEAR((arrow->GetTransform().Position() - target).Magnitude(), 0.0f, 1e-3f);
    const engine::Vector3 falling = Heading(*arrow);
    EXPECT_GT(falling.z, 0.0f);
    EXPECT_LT(falling.y, 0.0f) << "nose down as it lands";

    // Landed without a hit: it can strike nothing more and goes back a second later.
    level.Step(0.02f);
    EXPECT_FALSE(arrow->myCollider->Enabled());
    level.Run(0.96f);
    // The 0.02 step and this 0.96 make 0.98 seconds since landing, just short of the one second
    // wait. The next 0.06 brings it to 1.04, just past it, so the two checks enclose the moment of
    // return.
    EXPECT_TRUE(arrow->Owner().ActiveSelf());
    level.Run(0.06f);
    EXPECT_FALSE(arrow->Owner().ActiveSelf());
    // Being inactive is not enough: the pool element must also count as idle.
    EXPECT_TRUE(arrow->Owner().GetComponent<PoolElement>()->IsIdle());
}

TEST_F(ArrowTemplatesTest, ThePoolsHandOutTheModelsOfTheGameNotStandIns) {
    const PoolID modelled[] = {PoolID::Arrow,
                               PoolID::Dollar,
                               PoolID::TrajectorySphere,
                               PoolID::EnemyLevel1,
                               PoolID::EnemyLevel2,
                               PoolID::EnemySwordLevel3,
                               PoolID::EnemyBombLevel5,
                               PoolID::EnemySpearShieldLevel4,
                               PoolID::EnemyGiantLevel6};
    for (PoolID kind : modelled) {
        engine::SceneObject* object = level.Take(kind);
        ASSERT_NE(object, nullptr) << Kel::Managers::Pool::PoolIDName(kind);
        EXPECT_NE(object->GetComponent<PoolElement>(), nullptr);
        const auto renderers = object->GetComponentsInChildren<engine::MeshRenderer>();
        EXPECT_FALSE(renderers.empty()) << Kel::Managers::Pool::PoolIDName(kind);
        // A renderer with no mesh, or with a mesh of no triangles, would draw nothing, so finding
        // the component alone does not prove that there is a model.
        for (const engine::MeshRenderer* renderer : renderers)
            EXPECT_TRUE(renderer->GetMesh() && renderer->GetMesh()->TriangleCount() > 0)
                << renderer->Owner().Name();
    }
    // The effects keep their particles.
    for (PoolID kind : {PoolID::ArrowHit, PoolID::BombExplosion, PoolID::FireContinuousFx})
        EXPECT_NE(level.Take(kind)->GetComponent<engine::ParticleSystem>(), nullptr);
}

} // namespace
} // namespace content

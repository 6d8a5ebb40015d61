/*
 * Draws random values of either sign and gives a physics body random pushes, checking range and
 * sign over many samples. The push itself is not read back, so the second test steps the physics
 * once and works the force out from the velocity gained. Both tests seed the shared generator to
 * make the draws repeatable.
 */
#include "presentation/RigidbodyExtension.h"

#include "engine/math/Random.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Kel::Extensions {
namespace {

TEST(RigidbodyExtensionTest, RandomValuesLieInTheRangeWithEitherSign) {
    engine::Random::Shared().Seed(21);
    const struct { float min, max; } ranges[] = {{2, 5}, {0.5f, 0.5f}, {0, 10}};
    for (const auto& r : ranges) {
        int negative = 0;
        constexpr int Draws = 4000;
        for (int i = 0; i < Draws; ++i) {
            const float value = RigidbodyExtension::GetRandomValue(r.min, r.max);
            ASSERT_GE(std::fabs(value), r.min);
            ASSERT_LE(std::fabs(value), r.max);
            negative += value < 0 ? 1 : 0;
        }
        // Half of 4000 is expected with a standard deviation of about 32, so 150 leaves more than
        // four.
        EXPECT_NEAR(negative, Draws / 2, 150) << r.min << " … " << r.max;
    }
}

TEST(RigidbodyExtensionTest, ADashPushesTheBodyOnEveryAxisWithinTheRange) {
    engine::Random::Shared().Seed(22);
    engine::Runtime runtime;
    engine::SceneObject* piece = engine::CreateObject("Piece");
    piece->GetTransform().SetPosition({0, 50, 0}); // well clear of the ground
    piece->AddComponent<engine::SphereCollider>();
    auto* body = piece->AddComponent<engine::Rigidbody>();
    // Gravity would add to the y velocity and spoil the force worked out from it.
    body->SetUseGravity(false);
    body->SetMass(2);

    int negativeX = 0;
    constexpr int Dashes = 200;
    for (int dash = 0; dash < Dashes; ++dash) {
        // Cleared so that the velocity after the step comes from this dash alone.
        body->SetVelocity({0, 0, 0});
        RigidbodyExtension::RandomDash(*body, 10, 20);
        runtime.Step(runtime.GetTime().PhysicsDelta());
        // A force over one step of a 2 kg body: velocity = force / 2 * step.
        const engine::Vector3 force = body->Velocity() * (2.0f / runtime.GetTime().PhysicsDelta());
        for (float axis : {force.x, force.y, force.z}) {
            ASSERT_GE(std::fabs(axis), 10 - 1e-2f);
            ASSERT_LE(std::fabs(axis), 20 + 1e-2f);
        }
        negativeX += force.x < 0 ? 1 : 0;
    }
    EXPECT_GT(negativeX, Dashes / 4);
    EXPECT_LT(negativeX, Dashes * 3 / 4);
}

} // namespace
} // namespace Kel::Extensions

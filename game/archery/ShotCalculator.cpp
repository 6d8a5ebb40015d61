/*
 * Solves the launch of an arc from its apex height: vertical motion alone fixes the flight time,
 * and the horizontal velocity is then whatever covers the distance in that time. Gravity is read
 * from the physics world on each call.
 */
#include "game/archery/ShotCalculator.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Runtime.h"

#include <cmath>

namespace Kel::Bowline {

float ShotCalculator::GravityY() {
    return engine::Runtime::Current().Physics().Gravity().y;
}

LaunchData ShotCalculator::CalculateLaunchData(engine::Vector3 startPosition,
                                               engine::Vector3 targetPosition,
                                               float maxHeight) const {
    // With gravity -10, maxHeight 5 and both points level, rise and fall take 1 s each, so time is
    // 2 and velocityY is 10.
    const float gravity = GravityY();
    const float displacementY = targetPosition.y - startPosition.y;
    const engine::Vector3 displacementXZ{targetPosition.x - startPosition.x, 0.0f,
                                         targetPosition.z - startPosition.z};
    // Rise to the apex, then fall from the apex to the aim point.
    const float time = std::sqrt(-2.0f * maxHeight / gravity) +
                       std::sqrt(2.0f * (displacementY - maxHeight) / gravity);
    const float velocityY = std::sqrt(-2.0f * gravity * maxHeight);
    const float upward = gravity >= 0.0f ? -1.0f : 1.0f;
    // A target 8 units away along z with a 2 s flight gives a z velocity of 4.
    const engine::Vector3 velocity{displacementXZ.x / time, velocityY * upward,
                                   displacementXZ.z / time};
    return LaunchData(velocity, time);
}

} // namespace Kel::Bowline

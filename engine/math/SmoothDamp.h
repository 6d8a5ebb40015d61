#pragma once

#include <cmath>

namespace engine::math {

/// math::SmoothDamp for a vector type with static ClampMagnitude, Dot and Zero; never passes
/// the target, maxSpeed caps the speed.
template <class Vector>
Vector SmoothDampVector(Vector current, Vector target, Vector& velocity, float smoothTime,
                        float deltaTime, float maxSpeed) {
    if (!(deltaTime > 0.0f))
        return current;
    smoothTime = std::fmax(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    // A cubic that tracks exp(-x) closely for the x a frame step produces.
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const Vector finalTarget = target;
    const Vector change = Vector::ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;

    const Vector push = (velocity + change * omega) * deltaTime;
    velocity = (velocity - push * omega) * decay;
    Vector output = target + (change + push) * decay;

    // Past the target along the approach direction counts as arriving.
    if (Vector::Dot(finalTarget - current, output - finalTarget) > 0.0f) {
        output = finalTarget;
        velocity = Vector::Zero();
    }
    return output;
}

} // namespace engine::math

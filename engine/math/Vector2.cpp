#include "engine/math/Vector2.h"

#include <ostream>

namespace engine {

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime,
                            float deltaTime, float maxSpeed) {
    if (!(deltaTime > 0.0f))
        return current;
    smoothTime = std::fmax(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const Vector2 finalTarget = target;
    const Vector2 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;

    const Vector2 push = (velocity + change * omega) * deltaTime;
    velocity = (velocity - push * omega) * decay;
    Vector2 output = target + (change + push) * decay;

    // Past the target along the approach direction counts as arriving.
    if (Dot(finalTarget - current, output - finalTarget) > 0.0f) {
        output = finalTarget;
        velocity = Zero();
    }
    return output;
}

std::ostream& operator<<(std::ostream& out, Vector2 v) {
    return out << '(' << v.x << ", " << v.y << ')';
}

} // namespace engine

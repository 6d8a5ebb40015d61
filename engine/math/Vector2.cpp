/*
 * Damps 2D vectors through the shared template and prints them as (x, y).
 */
#include "engine/math/Vector2.h"

#include "engine/math/SmoothDamp.h"

#include <ostream>

namespace engine {

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime,
                            float deltaTime, float maxSpeed) {
    // velocity carries state between calls, so pass the same variable each step.
    return math::SmoothDampVector(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

std::ostream& operator<<(std::ostream& out, Vector2 v) {
    return out << '(' << v.x << ", " << v.y << ')';
}

} // namespace engine

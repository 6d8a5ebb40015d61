/*
 * Holds the Vector3 functions defined out of line: the damped step, handed whole to
 * math::SmoothDampVector, and stream output in the form (x, y, z).
 */
#include "engine/math/Vector3.h"

#include "engine/math/SmoothDamp.h"

#include <ostream>

namespace engine {

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float deltaTime, float maxSpeed) {
    return math::SmoothDampVector(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

std::ostream& operator<<(std::ostream& out, Vector3 v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

} // namespace engine

#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Collider;

/// Where a ray first met a collider.
struct RaycastHit {
    Collider* collider = nullptr;
    /// World point on the collider's surface.
    Vector3 point;
    /// Unit surface normal at the point, facing the ray's origin side.
    Vector3 normal;
    /// Metres from the ray's origin.
    float distance = 0;
};

} // namespace engine

/*
 * Keeps a sphere's radius finite and never negative, reports a changed shape only when a new
 * radius differs from the old, and hands out the sphere with the object's scale worked in.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

SphereCollider::SphereCollider(float radius, Vector3 centre) {
    SetCentre(centre);
    SetRadius(radius);
}

void SphereCollider::SetRadius(float radius) {
    ENGINE_REQUIRE(radius >= 0 && std::isfinite(radius),
                   "sphere collider radius " + std::to_string(radius) +
                       " refused: it must be a finite number of zero or more");
    if (radius_ == radius)
        return;
    radius_ = radius;
    ShapeChanged();
}

ColliderShape SphereCollider::ShapeAtOrigin(Vector3 scale) const {
    // A mirrored axis counts by its size: radius 0.5 under scale (1, -3, 2) gives 1.5.
    const float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return ColliderShape::Sphere(Vector3::Zero(), radius_ * largest);
}

} // namespace engine

/*
 * Stores a capsule's radius, height and axis, and turns them into a scaled segment with a radius.
 * Each setter checks its value, then calls ShapeChanged only if the value differs from the stored
 * one.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

CapsuleCollider::CapsuleCollider(float radius, float height, int direction, Vector3 centre) {
    SetCentre(centre);
    SetRadius(radius);
    SetHeight(height);
    SetDirection(direction);
}

void CapsuleCollider::SetRadius(float radius) {
    ENGINE_REQUIRE(radius >= 0 && std::isfinite(radius),
                   "capsule collider radius " + std::to_string(radius) +
                       " refused: it must be a finite number of zero or more");
    if (radius_ == radius)
        return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    ENGINE_REQUIRE(height >= 0 && std::isfinite(height),
                   "capsule collider height " + std::to_string(height) +
                       " refused: it must be a finite number of zero or more");
    if (height_ == height)
        return;
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    ENGINE_REQUIRE(direction >= 0 && direction <= 2,
                   "capsule collider direction " + std::to_string(direction) +
                       " refused: use 0 for x, 1 for y or 2 for z");
    if (direction_ == direction)
        return;
    direction_ = direction;
    ShapeChanged();
}

ColliderShape CapsuleCollider::ShapeAtOrigin(Vector3 scale) const {
    const float s[3] = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    // The two axes across the capsule are found by wrapping round: direction 1 reads z and x. The
    // round section cannot stretch unevenly, so the larger scale wins.
    const float across = std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
    const float radius = radius_ * across;
    // The caps take one radius from each half of the height. With radius 0.5, height 2 along y and
    // scale (2, 1, 1), the radius becomes 1 and the segment 0, leaving a sphere.
    const float halfSegment = std::max(0.0f, 0.5f * height_ * s[direction_] - radius);
    return ColliderShape::Capsule(Vector3::Zero(), Quaternion::Identity(), direction_, radius,
                                  halfSegment);
}

} // namespace engine

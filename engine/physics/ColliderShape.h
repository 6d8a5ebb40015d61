#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

/// A collider's shape placed in the world (box, sphere or capsule), with the exact overlap
/// and ray tests the queries and trigger contacts use. A sphere is a capsule whose inner
/// segment has no length, so the round shapes share one code path.
class ColliderShape {
public:
    enum class Kind { Box, Sphere, Capsule };

    ColliderShape() = default;
    static ColliderShape Box(Vector3 centre, Quaternion rotation, Vector3 halfExtents);
    static ColliderShape Sphere(Vector3 centre, float radius);
    /// A capsule along `axis` of its rotation (0 x, 1 y, 2 z); `halfSegment` is half the
    /// distance between the centres of its two caps.
    static ColliderShape Capsule(Vector3 centre, Quaternion rotation, int axis, float radius,
                                 float halfSegment);

    Kind GetKind() const { return kind_; }
    Vector3 Centre() const { return centre_; }
    Quaternion Rotation() const { return rotation_; }
    Vector3 HalfExtents() const { return halfExtents_; }
    float Radius() const { return radius_; }
    float HalfSegment() const { return halfSegment_; }
    int Axis() const { return axis_; }
    /// The ends of the inner segment of a round shape (both are the centre for a sphere).
    Vector3 SegmentStart() const;
    Vector3 SegmentEnd() const;

    /// The shape carried by a placement: its centre and rotation are taken as local to a frame
    /// at `position` turned by `rotation`.
    ColliderShape Placed(Vector3 position, Quaternion rotation) const;
    /// The world box around the shape.
    void Bounds(Vector3& min, Vector3& max) const;

    /// True when the two shapes share a point; touching counts.
    static bool Overlap(const ColliderShape& a, const ColliderShape& b);
    bool Contains(Vector3 point) const;
    /// Where a ray with unit `direction` first enters the shape within `maxDistance`. A ray
    /// that starts inside the shape does not hit it.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, float& distance,
                 Vector3& normal) const;

private:
    Kind kind_ = Kind::Sphere;
    Vector3 centre_;
    Quaternion rotation_ = Quaternion::Identity();
    Vector3 halfExtents_;
    float radius_ = 0;
    float halfSegment_ = 0;
    int axis_ = 1;
};

} // namespace engine

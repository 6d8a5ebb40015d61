#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A capsule collider: a cylinder with round caps along one axis of the object. `Height` is
/// the whole length from tip to tip (never less than the diameter); `Direction` is the axis,
/// 0 for x, 1 for y, 2 for z.
class CapsuleCollider final : public Collider {
public:
    explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f, int direction = 1,
                             Vector3 centre = Vector3::Zero());

    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    int Direction() const { return direction_; }
    void SetDirection(int direction);

private:
    ColliderShape ShapeAtOrigin(Vector3 scale) const override;

    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

} // namespace engine

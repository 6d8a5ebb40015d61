#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A sphere collider; the largest axis of the object's world scale scales its radius.
class SphereCollider final : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f, Vector3 centre = Vector3::Zero());

    float Radius() const { return radius_; }
    /// Metres in the object's own space, zero or more.
    void SetRadius(float radius);

private:
    ColliderShape ShapeAtOrigin(Vector3 scale) const override;

    float radius_ = 0.5f;
};

} // namespace engine

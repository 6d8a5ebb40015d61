#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A box collider: `Size` is the full edge lengths in the object's own space.
class BoxCollider final : public Collider {
public:
    explicit BoxCollider(Vector3 size = Vector3::One(), Vector3 centre = Vector3::Zero());

    Vector3 Size() const { return size_; }
    /// Every edge length must be zero or more.
    void SetSize(Vector3 size);

private:
    ColliderShape ShapeAtOrigin(Vector3 scale) const override;

    Vector3 size_ = Vector3::One();
};

} // namespace engine

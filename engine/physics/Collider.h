#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/ColliderId.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Component.h"

namespace engine {

class Rigidbody;

/// A solid or trigger shape on a scene object. While live (enabled on an active object) it is
/// in the runtime's physics world: found by queries, touched by bodies, and, as a trigger,
/// reporting contacts. Its shape follows the object's world placement and scale. Without a
/// `Rigidbody` on its object or an ancestor it stays where code or tweens put it; with one it
/// is part of that body.
class Collider : public Component {
public:
    ~Collider() override;

    /// A trigger reports contacts and pushes nothing.
    bool IsTrigger() const { return trigger_; }
    void SetTrigger(bool trigger);
    /// Offset of the shape's centre in the object's own space (scaled with the object).
    Vector3 Centre() const { return centre_; }
    void SetCentre(Vector3 centre);

    /// The live body on this object or the nearest ancestor that has one, else nullptr.
    Rigidbody* AttachedBody() const;
    /// True while the collider is in a physics world.
    bool InWorld() const { return id_ && PhysicsWorld::Exists(id_.world); }
    /// What names its record in the world that holds it; empty while in none.
    ColliderId Id() const { return id_; }
    /// The shape at the origin of the object, unturned, sized for the object's world `scale`.
    virtual ColliderShape ShapeAtOrigin(Vector3 scale) const = 0;

protected:
    Collider() = default;
    /// Rebuilds the shape in the world after a size change.
    void ShapeChanged();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void LeaveWorld();

    bool trigger_ = false;
    Vector3 centre_;
    ColliderId id_;
};

} // namespace engine

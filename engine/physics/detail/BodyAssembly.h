#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <LinearMath/btVector3.h>

#include <cstdint>
#include <memory>

class btCollisionObject;
class btCollisionShape;

namespace engine {
class Collider;
class ColliderShape;
class Rigidbody;
} // namespace engine

namespace engine::detail {

struct BodyEntry;
struct ColliderEntry;
struct Record;
struct WorldState;

/// Builds the Bullet side of what joins the world: a collider's shape and object of its own,
/// or its place in its body's compound shape; a body's rigid body with its mass, gravity and
/// kinematic flag. Takes them apart again as they leave, and wakes what rested on them.
class BodyAssembly {
public:
    explicit BodyAssembly(WorldState& state) : state_(state) {}

    /// Adds a record for the collider and places it; returns its slot.
    std::uint32_t AddCollider(Collider& collider);
    void RemoveCollider(ColliderEntry& collider);
    /// Takes a changed shape, trigger flag or centre into the world.
    void Rebuild(ColliderEntry& collider);
    /// Adds a record for the body, starting at the given velocities, and takes in the
    /// colliders below it that now belong to it; returns its slot.
    std::uint32_t AddBody(Rigidbody& body, Vector3 velocity, Vector3 angularVelocity);
    /// With `reattach`, its colliders move on to the next body up or stand alone.
    void RemoveBody(BodyEntry& body, bool reattach);
    /// Lets go of every Bullet part, as the world ends.
    void ReleaseAll();

    /// Places the collider: on the body it belongs to, or as an object of its own.
    void Attach(ColliderEntry& collider);
    void Detach(ColliderEntry& collider);
    /// Out of the world and in again, with its settings applied anew.
    void Reinsert(BodyEntry& body);
    /// A new broadphase proxy under the layers its record holds now, in place: pairs found
    /// under the old layers go, those the new ones let through are found, and nothing else
    /// in the world is looked at (the world's own lists are left as they are).
    void Regroup(BodyEntry& body);
    void Regroup(ColliderEntry& collider);
    /// Again under the layer rules as they are now: pairs already found were let through by
    /// the old ones.
    void RegroupAll();
    void WakeBodiesIn(const btVector3& min, const btVector3& max);

    static std::unique_ptr<btCollisionShape> MakeBulletShape(const ColliderShape& shape);

    struct Placement {
        Vector3 position;
        Quaternion rotation;
    };
    /// Where a solid sits on its body: from the local placements between the collider's
    /// object and the body's, so that the result stays exactly the same while the two move
    /// together.
    static Placement OffsetInBody(const ColliderEntry& collider, const BodyEntry& body);

private:
    /// `body` is the body the collider belongs to (nullptr: it stands alone); with
    /// `buildBody`, that body's compound shape is built again at once.
    void Attach(ColliderEntry& collider, BodyEntry* body, bool buildBody);
    void BuildCompound(BodyEntry& body);
    void ApplyBodySettings(BodyEntry& body);
    void WakeBodiesAround(const btCollisionObject& object);
    void NewProxy(btCollisionObject& object, const Record& record);

    WorldState& state_;
};

} // namespace engine::detail

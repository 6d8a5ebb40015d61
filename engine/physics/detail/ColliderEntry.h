#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/detail/BodyEntry.h"
#include "engine/physics/detail/BulletConversions.h"
#include "engine/physics/detail/ColliderStep.h"
#include "engine/physics/detail/Record.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {
class Collider;
class SceneObject;
} // namespace engine

namespace engine::detail {

/// A live collider as the world keeps it. What each push reads of it is in its
/// `ColliderStep`, kept beside the world's list; this holds the rest, what a step touches
/// of it (its record, object and moves) on its first line.
struct alignas(64) ColliderEntry {
    Record record;
    /// Its own Bullet object when it stands alone or is a trigger; else it is a child of
    /// its body's compound shape.
    std::unique_ptr<btCollisionObject> object;
    BodyEntry* body = nullptr; // the body it is part of, or follows as a trigger
    mutable bool worldShapeStale = true;
    bool trigger = false;
    Collider* collider = nullptr;
    std::uint64_t serial = 0; // order of joining; queries list colliders by it
    std::size_t index = 0;    // in the world's packed list of colliders
    std::uint32_t slot = 0;   // what its id names
    int childIndex = -1;
    ColliderShape shape; // at the origin, sized for its step's `scale` (a lazy one's: `radius`)
    // Its shape in the world, worked out again only after it moved.
    mutable ColliderShape worldShape;
    std::unique_ptr<btCollisionShape> bulletShape;
    // The shape's centre frame relative to the Bullet object that holds it.
    Vector3 offsetPosition;
    Quaternion offsetRotation = Quaternion::Identity();

    /// `step` is its own (a lazy sphere's placement is there, not in its Bullet object).
    const ColliderShape& WorldShape(const ColliderStep& step) const {
        if (!worldShapeStale)
            return worldShape;
        if (object && step.lazy) {
            // Its radius is kept in the step alone while it grows.
            worldShape = ColliderShape::Sphere(Vector3::Zero(), step.radius)
                             .Placed(step.position, step.rotation);
        } else {
            const btCollisionObject& holder = object ? *object : *body->rigid;
            const btTransform& transform = holder.getWorldTransform();
            const Vector3 position = FromBullet(transform.getOrigin());
            const Quaternion rotation = FromBullet(transform.getRotation());
            worldShape =
                shape.Placed(position + rotation * offsetPosition, rotation * offsetRotation);
        }
        worldShapeStale = false;
        return worldShape;
    }

    void Moved(std::uint32_t tick) {
        worldShapeStale = true;
        record.movedAt = tick;
        if (body && !object)
            body->record.movedAt = tick;
    }
};

inline void BodyEntry::Moved(std::uint32_t tick) {
    record.movedAt = tick;
    for (ColliderEntry* child : solids)
        child->worldShapeStale = true;
}

inline BodyEntry* BodyOf(const Record& record) {
    if (record.kind == Record::Kind::Body)
        return record.body;
    if (record.kind == Record::Kind::Collider)
        return record.collider->body;
    return nullptr;
}

} // namespace engine::detail

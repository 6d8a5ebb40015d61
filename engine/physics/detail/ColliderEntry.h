#pragma once

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/detail/BodyEntry.h"
#include "engine/physics/detail/BulletConversions.h"
#include "engine/physics/detail/LookAheadBox.h"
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

/// A live collider as the world keeps it.
struct ColliderEntry {
    Collider* collider = nullptr;
    SceneObject* owner = nullptr; // the collider's, kept here to save a look at the collider
    std::uint64_t serial = 0;     // order of joining; queries list colliders by it
    std::size_t index = 0;        // in the world's packed list of colliders
    std::uint32_t slot = 0;       // what its id names
    Record record;
    /// False while its object is on its way out (or between a body leaving and the next
    /// step): it has no Bullet part then.
    bool placed = false;
    ColliderShape shape; // at the origin, sized for `scale`
    // Its shape in the world, worked out again only after it moved.
    mutable ColliderShape worldShape;
    mutable bool worldShapeStale = true;
    std::unique_ptr<btCollisionShape> bulletShape;
    /// Its own Bullet object when it stands alone or is a trigger; else it is a child of
    /// its body's compound shape.
    std::unique_ptr<btCollisionObject> object;
    BodyEntry* body = nullptr; // the body it is part of, or follows as a trigger
    int childIndex = -1;
    // The shape's centre frame relative to the Bullet object that holds it.
    Vector3 offsetPosition;
    Quaternion offsetRotation = Quaternion::Identity();
    // The box the broadphase has for `object`, which may reach ahead of it.
    LookAheadBox box;
    // How things stood when it was last pushed in, to notice changes cheaply.
    Matrix4x4 world;
    std::uint32_t changes = 0; // the transform's change count when `world` was taken
    Vector3 scale;
    int layer = 0;
    const SceneObject* parent = nullptr;
    bool trigger = false;

    const ColliderShape& WorldShape() const {
        if (!worldShapeStale)
            return worldShape;
        const btCollisionObject& holder = object ? *object : *body->rigid;
        const btTransform& transform = holder.getWorldTransform();
        const Vector3 position = FromBullet(transform.getOrigin());
        const Quaternion rotation = FromBullet(transform.getRotation());
        worldShape = shape.Placed(position + rotation * offsetPosition, rotation * offsetRotation);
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

#include "engine/physics/detail/TransformPush.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BodyAssembly.h"
#include "engine/physics/detail/BoxFitter.h"
#include "engine/physics/detail/BulletConversions.h"
#include "engine/physics/detail/ColliderEntry.h"
#include "engine/physics/detail/WorldState.h"
#include "engine/scene/SceneObject.h"

namespace engine::detail {

namespace {

// What a push reads of an object: its layer, active flag and parent, and its transform's
// counter and world matrix, all on its first lines.
void PrefetchObject(const SceneObject& object) {
    const char* bytes = reinterpret_cast<const char*>(&object);
    for (std::size_t at = 0; at < sizeof(SceneObject) && at < 4 * 64; at += 64)
        __builtin_prefetch(bytes + at);
}

} // namespace

void TransformPush::PushPlacements(bool forStep) {
    for (const auto& body : state_.bodies)
        PushBody(*body, forStep);
    // The records live apart in memory: each is asked for a few ahead of its turn, and its
    // object (which the record names) once the record itself has arrived.
    constexpr std::size_t RecordsAhead = 8;
    constexpr std::size_t ObjectsAhead = 4;
    const std::size_t count = state_.colliders.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + RecordsAhead < count) {
            const ColliderEntry& ahead = state_.colliders[i + RecordsAhead];
            __builtin_prefetch(&ahead.placed);
            __builtin_prefetch(&ahead.world);
            __builtin_prefetch(&ahead.parent);
        }
        if (i + ObjectsAhead < count)
            PrefetchObject(*state_.colliders[i + ObjectsAhead].owner);
        PushCollider(state_.colliders[i]);
    }
}

void TransformPush::PushBody(BodyEntry& entry, bool forStep) {
    const Transform& transform = entry.body->GetTransform();
    btRigidBody& rigid = *entry.rigid;
    // Untouched since the last look: no world placement to work out and compare.
    bool unchanged = transform.ChangeCount() == entry.changes;
    if (!unchanged) {
        entry.changes = transform.ChangeCount();
        unchanged = transform.LocalToWorld() == entry.world;
    }
    if (unchanged) {
        // A kinematic body that stood still for a step sleeps, so the world skips it and what
        // rests on it may sleep too; its next move wakes it.
        if (forStep && !entry.record.dynamic && !entry.movedForStep && rigid.isActive()) {
            rigid.setLinearVelocity(btVector3(0, 0, 0));
            rigid.setAngularVelocity(btVector3(0, 0, 0));
            rigid.forceActivationState(ISLAND_SLEEPING);
        }
        return;
    }
    entry.world = transform.LocalToWorld();
    entry.movedForStep = true;
    const btTransform placement = ToBullet(transform.Position(), transform.Rotation());
    rigid.setWorldTransform(placement);
    if (entry.record.dynamic) {
        // Moved by code: a teleport, not a motion the body could have made itself.
        rigid.setInterpolationWorldTransform(placement);
        rigid.activate(true);
        rigid.updateInertiaTensor();
        boxes_.FitMovingBody(entry);
    } else {
        if (!rigid.isActive())
            rigid.forceActivationState(ACTIVE_TAG);
        // Kinematic bodies ride on moving figures, a little every step.
        boxes_.MoveProxy(entry);
    }
    entry.Moved(state_.tick);
}

void TransformPush::PushCollider(ColliderEntry& entry) {
    SceneObject& object = *entry.owner;
    if (!entry.placed) {
        if (object.ActiveInHierarchy())
            assembly_.Attach(entry);
        return;
    }
    if (object.Parent() != entry.parent) {
        entry.parent = object.Parent();
        if (state_.EntryOf(entry.collider->AttachedBody()) != entry.body) {
            assembly_.Rebuild(entry);
            return;
        }
    }
    if (object.Layer() != entry.layer)
        LayerChanged(entry);
    const Transform& transform = object.GetTransform();
    if (transform.ChangeCount() == entry.changes)
        return; // nothing above or on it was touched since the last push
    const Matrix4x4& world = transform.LocalToWorld();
    entry.changes = transform.ChangeCount();
    if (world == entry.world)
        return;
    entry.world = world;
    if (transform.LossyScale() != entry.scale) {
        if (!entry.trigger) {
            assembly_.Rebuild(entry); // the shape is sized anew for the scale
            return;
        }
        // A trigger's pairs hold no collision algorithm that could point at its shape, so
        // the shape is swapped in place: leaving the world costs a pass over every pair, and
        // arrows grow in or ride scaling enemies every step.
        Resize(entry, transform.LossyScale());
    }
    if (entry.object) {
        btVector3 oldMin;
        btVector3 oldMax;
        if (!entry.trigger)
            entry.object->getCollisionShape()->getAabb(entry.object->getWorldTransform(), oldMin,
                                                       oldMax);
        entry.object->setWorldTransform(
            ToBullet(world.MultiplyPoint(entry.collider->Centre()), transform.Rotation()));
        boxes_.MoveProxy(entry);
        entry.Moved(state_.tick);
        if (!entry.trigger) {
            // Bodies resting on it, where it was or where it is now, must notice.
            btVector3 newMin;
            btVector3 newMax;
            entry.object->getCollisionShape()->getAabb(entry.object->getWorldTransform(), newMin,
                                                       newMax);
            oldMin.setMin(newMin);
            oldMax.setMax(newMax);
            assembly_.WakeBodiesIn(oldMin, oldMax);
        }
        return;
    }
    const BodyAssembly::Placement offset = BodyAssembly::OffsetInBody(entry, *entry.body);
    if (offset.position == entry.offsetPosition && offset.rotation == entry.offsetRotation)
        return;
    entry.offsetPosition = offset.position;
    entry.offsetRotation = offset.rotation;
    BodyEntry& body = *entry.body;
    body.compound->updateChildTransform(entry.childIndex,
                                        ToBullet(offset.position, offset.rotation));
    entry.Moved(state_.tick);
    if (body.record.dynamic) {
        body.rigid->activate(true);
        boxes_.FitMovingBody(body);
    } else {
        boxes_.MoveProxy(body);
    }
}

void TransformPush::Resize(ColliderEntry& entry, Vector3 scale) {
    entry.scale = scale;
    entry.shape = entry.collider->ShapeAtOrigin(scale);
    if (entry.shape.GetKind() == ColliderShape::Kind::Sphere &&
        entry.bulletShape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        // Arrows grow in over their first steps: no new shape for each.
        static_cast<btSphereShape&>(*entry.bulletShape).setUnscaledRadius(entry.shape.Radius());
        return;
    }
    std::unique_ptr<btCollisionShape> shape = BodyAssembly::MakeBulletShape(entry.shape);
    entry.object->setCollisionShape(shape.get());
    entry.bulletShape = std::move(shape);
}

void TransformPush::LayerChanged(ColliderEntry& entry) {
    entry.layer = entry.collider->Owner().Layer();
    entry.record.layers = 1u << entry.layer;
    if (entry.object) {
        assembly_.Regroup(entry);
        return;
    }
    BodyEntry& body = *entry.body;
    body.record.layers = 0;
    for (const ColliderEntry* child : body.solids)
        body.record.layers |= 1u << child->layer;
    assembly_.Regroup(body);
}

void TransformPush::WriteBack() {
    for (const auto& entry : state_.bodies) {
        entry->movedForStep = false;
        if (!entry->record.dynamic)
            continue;
        btRigidBody& rigid = *entry->rigid;
        if (!entry->activeBeforeStep && !rigid.isActive())
            continue;
        const btTransform& placement = rigid.getWorldTransform();
        Transform& transform = entry->body->GetTransform();
        transform.SetPositionAndRotation(FromBullet(placement.getOrigin()),
                                         FromBullet(placement.getRotation()));
        entry->world = transform.LocalToWorld();
        entry->changes = transform.ChangeCount();
        // Queries before the next step find the body where it is now.
        boxes_.FitMovingBody(*entry);
        entry->Moved(state_.tick);
    }
}

} // namespace engine::detail

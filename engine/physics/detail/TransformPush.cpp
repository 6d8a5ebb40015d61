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
    // The steps are walked in order; the objects they name live apart in memory, so each is
    // asked for well ahead of its turn, and its parent (whose world placement an arrow's
    // trigger shares) once the object itself has arrived.
    constexpr std::size_t ObjectsAhead = 8;
    constexpr std::size_t ParentsAhead = 4;
    const std::size_t count = state_.colliders.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + ObjectsAhead < count) {
            const ColliderStep& ahead = state_.colliders.StepAt(i + ObjectsAhead);
            PrefetchObject(*ahead.owner);
            __builtin_prefetch(ahead.entry);
        }
        if (i + ParentsAhead < count)
            if (const SceneObject* parent =
                    state_.colliders.StepAt(i + ParentsAhead).owner->Parent())
                PrefetchObject(*parent);
        PushCollider(state_.colliders.StepAt(i));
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

void TransformPush::PushCollider(ColliderStep& step) {
    SceneObject& object = *step.owner;
    ColliderEntry& entry = *step.entry;
    if (!step.placed) {
        if (object.ActiveInHierarchy())
            assembly_.Attach(entry);
        return;
    }
    if (object.Parent() != step.parent) {
        step.parent = object.Parent();
        if (state_.EntryOf(entry.collider->AttachedBody()) != entry.body) {
            assembly_.Rebuild(entry);
            return;
        }
    }
    if (object.Layer() != step.layer)
        LayerChanged(entry, step);
    const Transform& transform = object.GetTransform();
    if (transform.ChangeCount() == step.changes)
        return; // nothing above or on it was touched since the last push
    step.changes = transform.ChangeCount();
    const Vector3 position = transform.LocalToWorld().MultiplyPoint(step.centre);
    // A lazy sphere is the same however it is turned: its turn is not asked for (thousands of
    // arrows a step), and it keeps the one it joined with.
    const Quaternion rotation = step.lazy ? step.rotation : transform.Rotation();
    const Vector3 scale = transform.LossyScale();
    if (position == step.position && rotation == step.rotation && scale == step.scale)
        return;
    step.position = position;
    step.rotation = rotation;
    if (scale != step.scale) {
        if (!entry.trigger) {
            assembly_.Rebuild(entry); // the shape is sized anew for the scale
            return;
        }
        // A trigger's pairs hold no collision algorithm that could point at its shape, so
        // the shape is swapped in place: leaving the world costs a pass over every pair, and
        // arrows grow in or ride scaling enemies every step.
        Resize(entry, step, scale);
    }
    if (entry.object) {
        if (step.lazy) {
            step.bulletStale = true;
            boxes_.MoveProxy(entry, step);
            entry.Moved(state_.tick);
            return;
        }
        btVector3 oldMin;
        btVector3 oldMax;
        if (!entry.trigger)
            entry.object->getCollisionShape()->getAabb(entry.object->getWorldTransform(), oldMin,
                                                       oldMax);
        entry.object->setWorldTransform(ToBullet(position, rotation));
        boxes_.MoveProxy(entry, step);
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

void TransformPush::Resize(ColliderEntry& entry, ColliderStep& step, Vector3 scale) {
    step.scale = scale;
    if (step.lazy) {
        // Arrows grow in over their first steps: no new shape for each, and the one they
        // have takes the radius only when something reads it.
        step.radius = entry.collider->ShapeAtOrigin(scale).Radius();
        step.bulletStale = true;
        return;
    }
    entry.shape = entry.collider->ShapeAtOrigin(scale);
    if (entry.shape.GetKind() == ColliderShape::Kind::Sphere &&
        entry.bulletShape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        static_cast<btSphereShape&>(*entry.bulletShape).setUnscaledRadius(entry.shape.Radius());
        return;
    }
    std::unique_ptr<btCollisionShape> shape = BodyAssembly::MakeBulletShape(entry.shape);
    entry.object->setCollisionShape(shape.get());
    entry.bulletShape = std::move(shape);
}

void TransformPush::LayerChanged(ColliderEntry& entry, ColliderStep& step) {
    step.layer = step.owner->Layer();
    entry.record.layers = 1u << step.layer;
    if (entry.object) {
        assembly_.Regroup(entry);
        return;
    }
    BodyEntry& body = *entry.body;
    body.record.layers = 0;
    for (const ColliderEntry* child : body.solids)
        body.record.layers |= 1u << state_.StepOf(*child).layer;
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

/*
 * Turns colliders and bodies into Bullet objects and takes them apart again. A solid collider on a
 * body becomes a child of that body's compound shape; a trigger, or a collider without a body,
 * gets a static collision object of its own. Adding, rebuilding and removing go through Attach and
 * Detach, with the step's placed flag telling whether there is anything to undo. Bullet keeps
 * plain pointers to shapes, so an object is moved off a shape before that shape is freed. Entries,
 * the Bullet world and the layer rules are shared through WorldState.
 */
#include "engine/physics/detail/BodyAssembly.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletConversions.h"
#include "engine/physics/detail/ColliderEntry.h"
#include "engine/physics/detail/WorldState.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <vector>

namespace engine::detail {

namespace {

// Bullet rounds box corners by this much (inside the box) for steadier contacts.
constexpr float BoxMargin = 0.04f;

// Keeps the order of what remains, and does nothing if the value is not in the list.
template <class T>
void EraseValue(std::vector<T>& values, const T& value) {
    values.erase(std::remove(values.begin(), values.end(), value), values.end());
}

} // namespace

// Climbs from the collider's object to just below the body's, carrying the centre through each
// local scale, rotation and position. The body's own scale goes in last, because its rigid
// transform holds only position and rotation. A child at (1, 0, 0) with a zero centre, on a body
// scaled by 2, ends at (2, 0, 0). For a collider on the body's own object the loop does not run,
// and the offset is its scaled centre.
BodyAssembly::Placement BodyAssembly::OffsetInBody(const ColliderEntry& collider,
                                                   const BodyEntry& body) {
    const SceneObject* bodyObject = &body.body->Owner();
    Vector3 position = collider.collider->Centre();
    Quaternion rotation = Quaternion::Identity();
    for (const SceneObject* object = &collider.collider->Owner(); object && object != bodyObject;
         object = object->Parent()) {
        const Transform& transform = object->GetTransform();
        position = transform.LocalPosition() +
                   transform.LocalRotation() * Vector3::Scale(transform.LocalScale(), position);
        rotation = transform.LocalRotation() * rotation;
    }
    return {Vector3::Scale(body.body->GetTransform().LossyScale(), position), rotation};
}

std::unique_ptr<btCollisionShape> BodyAssembly::MakeBulletShape(const ColliderShape& shape) {
    switch (shape.GetKind()) {
    case ColliderShape::Kind::Box: {
        const Vector3 half = shape.HalfExtents();
        auto box = std::make_unique<btBoxShape>(ToBullet(half));
        // The margin lies inside the box, so a thin box gets a smaller one: a smallest half extent
        // of 0.05 gives 0.025 rather than 0.04.
        box->setMargin(std::min(BoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
        return box;
    }
    case ColliderShape::Kind::Sphere:
        return std::make_unique<btSphereShape>(shape.Radius());
    case ColliderShape::Kind::Capsule: {
        // Bullet measures a capsule's height between the centres of its two end caps, so a half
        // segment of 0.5 gives 1, whatever the radius.
        const float height = 2 * shape.HalfSegment();
        if (shape.Axis() == 0)
            return std::make_unique<btCapsuleShapeX>(shape.Radius(), height);
        if (shape.Axis() == 2)
            return std::make_unique<btCapsuleShapeZ>(shape.Radius(), height);
        return std::make_unique<btCapsuleShape>(shape.Radius(), height);
    }
    }
    return nullptr;
}

std::uint32_t BodyAssembly::AddCollider(Collider& collider) {
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &collider;
    // Serials only grow, so comparing two of them tells which collider joined first.
    entry->serial = state_.nextSerial++;
    ColliderEntry& added = *entry;
    const std::uint32_t slot = state_.colliders.Add(std::move(entry));
    ColliderStep& step = state_.StepOf(added);
    step.owner = &collider.Owner();
    step.entry = &added;
    Attach(added);
    return slot;
}

// Detach has to come first, while the entry still leads to its body and its Bullet object.
void BodyAssembly::RemoveCollider(ColliderEntry& entry) {
    Detach(entry);
    state_.colliders.Remove(entry.slot);
}

// The body, scale, layer and shape are read afresh by Attach. If the object has gone inactive in
// the meantime, the collider stays out of the world.
void BodyAssembly::Rebuild(ColliderEntry& entry) {
    Detach(entry);
    Attach(entry);
}

// The rigid body starts on the shared empty shape and enters the world only in the final
// BuildCompound, once its colliders have been gathered.
std::uint32_t BodyAssembly::AddBody(Rigidbody& body, Vector3 velocity, Vector3 angularVelocity) {
    auto entry = std::make_unique<BodyEntry>();
    entry->body = &body;
    entry->record.kind = Record::Kind::Body;
    entry->record.body = entry.get();
    const Transform& transform = body.GetTransform();
    btRigidBody::btRigidBodyConstructionInfo info(body.Mass(), nullptr, state_.emptyShape.get());
    info.m_startWorldTransform = ToBullet(transform.Position(), transform.Rotation());
    entry->rigid = std::make_unique<btRigidBody>(info);
    entry->rigid->setUserPointer(&entry->record);
    // Without this flag Bullet would give the body the world's gravity on joining, overriding the
    // choice that ApplyBodySettings makes for it.
    entry->rigid->setFlags(entry->rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    entry->rigid->setLinearVelocity(ToBullet(velocity));
    entry->rigid->setAngularVelocity(ToBullet(angularVelocity));
    entry->world = transform.LocalToWorld();
    entry->changes = transform.ChangeCount();
    BodyEntry& added = *entry;
    const std::uint32_t slot = state_.bodies.Add(std::move(entry));

    // Colliders below that were alone or part of a body further up now belong to this one.
    std::vector<ColliderEntry*> joining;
    // The search also finds colliders that belong to a body further down; the AttachedBody test
    // leaves those where they are.
    for (Collider* collider : body.Owner().GetComponentsInChildren<Collider>())
        if (ColliderEntry* joiner = state_.EntryOf(collider);
            joiner && collider->AttachedBody() == &body)
            joining.push_back(joiner);
    // Each joiner leaves its old place first, which rebuilds the compound of a body it was a solid
    // part of.
    for (ColliderEntry* collider : joining)
        Detach(*collider);
    // Building is put off here so that the compound is made once for the whole group instead of
    // once per collider.
    for (ColliderEntry* collider : joining)
        Attach(*collider, &added, false);
    // Needed even when nothing joined, since this is what puts the body into the world.
    BuildCompound(added);
    return slot;
}

// Marking the body as leaving keeps Detach from rebuilding its compound, and so from putting it
// back into the world, for each collider that goes.
void BodyAssembly::RemoveBody(BodyEntry& entry, bool reattach) {
    // Out of the world and off its compound first: the children's shapes go next.
    entry.leaving = true;
    state_.world->removeRigidBody(entry.rigid.get());
    entry.rigid->setCollisionShape(state_.emptyShape.get());
    // A copy, because Detach erases from the body's own lists while the loop runs.
    std::vector<ColliderEntry*> members = entry.solids;
    members.insert(members.end(), entry.triggers.begin(), entry.triggers.end());
    for (ColliderEntry* collider : members)
        Detach(*collider);
    state_.bodies.Remove(entry.slot);
    // They move on to the next body up, or stand alone; those going inactive wait.
    if (reattach)
        for (ColliderEntry* collider : members)
            Attach(*collider);
}

// Bodies leave the world first but their entries stay until the colliders are detached, since
// Detach still reads and edits the lists of the body it leaves.
void BodyAssembly::ReleaseAll() {
    for (const auto& entry : state_.bodies) {
        entry->leaving = true;
        state_.world->removeRigidBody(entry->rigid.get());
        entry->rigid->setCollisionShape(state_.emptyShape.get());
    }
    for (const auto& entry : state_.colliders)
        Detach(*entry);
    state_.colliders.clear();
    state_.bodies.clear();
}

void BodyAssembly::Attach(ColliderEntry& entry) {
    Attach(entry, state_.EntryOf(entry.collider->AttachedBody()), true);
}

// The parent is recorded even for an inactive object, but placed stays false, so a later Detach
// does nothing. Otherwise the transform, layer and shape are taken down as they are now, and the
// collider goes either into the body's compound or into the world by itself.
void BodyAssembly::Attach(ColliderEntry& entry, BodyEntry* body, bool buildBody) {
    Collider& collider = *entry.collider;
    SceneObject& object = collider.Owner();
    ColliderStep& step = state_.StepOf(entry);
    step.parent = object.Parent();
    step.placed = false;
    if (!object.ActiveInHierarchy())
        return; // going inactive: its OnDisable follows
    const Transform& transform = object.GetTransform();
    step.changes = transform.ChangeCount();
    step.scale = transform.LossyScale();
    step.layer = object.Layer();
    step.centre = collider.Centre();
    step.position = transform.LocalToWorld().MultiplyPoint(step.centre);
    step.rotation = transform.Rotation();
    entry.trigger = collider.IsTrigger();
    entry.shape = collider.ShapeAtOrigin(step.scale);
    entry.bulletShape = MakeBulletShape(entry.shape);
    entry.body = body;
    // The layer becomes a single bit: layer 3 gives 8.
    entry.record = Record{Record::Kind::Collider, &entry, nullptr,    1u << step.layer,
                          entry.trigger,          false,  state_.tick};
    entry.worldShapeStale = true;
    step.placed = true;
    step.lazy = false;
    step.bulletStale = false;

    // Triggers are kept out of the compound even when they have a body, because the no-response
    // flag belongs to a whole Bullet object and not to one child.
    if (entry.body && !entry.trigger) {
        const Placement offset = OffsetInBody(entry, *entry.body);
        entry.offsetPosition = offset.position;
        entry.offsetRotation = offset.rotation;
        entry.body->solids.push_back(&entry);
        if (buildBody)
            BuildCompound(*entry.body);
        return;
    }
    entry.offsetPosition = Vector3::Zero();
    entry.offsetRotation = Quaternion::Identity();
    auto bulletObject = std::make_unique<btCollisionObject>();
    bulletObject->setCollisionShape(entry.bulletShape.get());
    bulletObject->setUserPointer(&entry.record);
    bulletObject->setCollisionFlags(
        btCollisionObject::CF_STATIC_OBJECT |
        (entry.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    // Asleep, so the world leaves it alone until told that it moved.
    bulletObject->forceActivationState(ISLAND_SLEEPING);
    // Set before the object joins the world, so that its first broadphase box is taken at the
    // right place.
    bulletObject->setWorldTransform(ToBullet(step.position, step.rotation));
    entry.object = std::move(bulletObject);
    // A sphere's box follows from its position and radius alone, so a moved sphere trigger can be
    // given a new box without consulting its Bullet object.
    step.lazy = entry.trigger && entry.shape.GetKind() == ColliderShape::Kind::Sphere;
    step.radius = entry.shape.Radius();
    if (entry.body)
        entry.body->triggers.push_back(&entry);
    state_.AddToWorld(*entry.object, entry.record);
    step.box.Reset(FromBullet(entry.object->getBroadphaseHandle()->m_aabbMin),
                   FromBullet(entry.object->getBroadphaseHandle()->m_aabbMax));
    if (!entry.trigger)
        WakeBodiesAround(*entry.object);
}

// Safe to repeat: placed is cleared on the first call and later calls return at once. Having an
// object of its own tells a standalone collider or trigger from a child of a compound.
void BodyAssembly::Detach(ColliderEntry& entry) {
    ColliderStep& step = state_.StepOf(entry);
    if (!step.placed)
        return;
    step.placed = false;
    if (entry.object) {
        // Waking uses the object's shape and transform, so it must happen after the removal but
        // before the object is freed.
        state_.RemoveFromWorld(*entry.object, entry.record);
        if (!entry.trigger)
            WakeBodiesAround(*entry.object); // what rested on it falls
        entry.object.reset();
        if (entry.body)
            EraseValue(entry.body->triggers, &entry);
    } else if (entry.body) {
        EraseValue(entry.body->solids, &entry);
        if (!entry.body->leaving)
            BuildCompound(*entry.body);
    }
    entry.body = nullptr;
    entry.childIndex = -1;
    entry.bulletShape.reset(); // only now: the compound no longer points at it
}

// Fills a new compound, takes the rigid body out of the world, swaps the shape, and puts the body
// back with fresh mass and settings. The old compound is freed only when the new one is stored, by
// which time the rigid body no longer points at it. As settings are applied anew, a dynamic body
// also wakes.
void BodyAssembly::BuildCompound(BodyEntry& body) {
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(body.solids.size()));
    std::uint32_t layers = 0;
    for (std::size_t i = 0; i < body.solids.size(); ++i) {
        ColliderEntry& child = *body.solids[i];
        child.childIndex = static_cast<int>(i);
        compound->addChildShape(ToBullet(child.offsetPosition, child.offsetRotation),
                                child.bulletShape.get());
        // The body carries the layers of its solids together: children on layers 0 and 3 give 1 |
        // 8 = 9. With no solids it is 0.
        layers |= 1u << state_.StepOf(child).layer;
    }
    // There is no handle on the first call from AddBody, when the body has yet to join the world.
    if (body.rigid->getBroadphaseHandle())
        state_.world->removeRigidBody(body.rigid.get());
    body.rigid->setCollisionShape(body.solids.empty()
                                      ? static_cast<btCollisionShape*>(state_.emptyShape.get())
                                      : compound.get());
    body.compound = std::move(compound);
    body.record.layers = layers;
    body.Moved(state_.tick);
    ApplyBodySettings(body);
    state_.AddToWorld(*body.rigid, body.record);
}

// Wakes the body in both cases. Callers may run it on a body inside the world, as Regroup does, or
// between taking it out and putting it back.
void BodyAssembly::ApplyBodySettings(BodyEntry& entry) {
    btRigidBody& rigid = *entry.rigid;
    const Rigidbody& body = *entry.body;
    entry.record.dynamic = !body.IsKinematic();
    if (body.IsKinematic()) {
        // Bullet takes zero mass as infinite, so neither forces nor contacts move the body.
        rigid.setMassProps(0, btVector3(0, 0, 0));
        rigid.setCollisionFlags(rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid.forceActivationState(ACTIVE_TAG); // until it has stood still for a step
        rigid.setGravity(btVector3(0, 0, 0));
        return;
    }
    const float mass = body.Mass();
    // Zero inertia would make Bullet refuse to turn the body, so one without solids gets a
    // stand-by value: 10 kg gives 1 about each axis.
    btVector3 inertia(0, 0, 0);
    if (entry.solids.empty())
        inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass); // a ball half a metre across
    else
        entry.compound->calculateLocalInertia(mass, inertia);
    rigid.setCollisionFlags(rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    rigid.setMassProps(mass, inertia);
    rigid.updateInertiaTensor();
    // Forcing the state gets past tags that a plain change respects; activate then also restarts
    // the timer that leads to sleep.
    rigid.forceActivationState(ACTIVE_TAG);
    rigid.activate(true);
    rigid.setGravity(body.UseGravity() ? ToBullet(state_.gravity) : btVector3(0, 0, 0));
}

// Expects a body that is in the world. Its compound is kept; only the settings and its membership
// are renewed.
void BodyAssembly::Reinsert(BodyEntry& body) {
    state_.world->removeRigidBody(body.rigid.get());
    ApplyBodySettings(body);
    state_.AddToWorld(*body.rigid, body.record);
}

// The remembered box is reset because it described the proxy that was just destroyed.
void BodyAssembly::Regroup(BodyEntry& body) {
    ApplyBodySettings(body);
    NewProxy(*body.rigid, body.record);
    body.box.Reset(FromBullet(body.rigid->getBroadphaseHandle()->m_aabbMin),
                   FromBullet(body.rigid->getBroadphaseHandle()->m_aabbMax));
}

// Only for a collider with an object of its own; a solid on a body is covered by the body's proxy.
void BodyAssembly::Regroup(ColliderEntry& collider) {
    state_.SyncBullet(collider); // the new proxy's box is taken from the object
    NewProxy(*collider.object, collider.record);
    state_.StepOf(collider).box.Reset(
        FromBullet(collider.object->getBroadphaseHandle()->m_aabbMin),
        FromBullet(collider.object->getBroadphaseHandle()->m_aabbMax));
}

void BodyAssembly::NewProxy(btCollisionObject& object, const Record& record) {
    // As the world takes an object out and puts it back, but without its search of the
    // world's list of bodies for this one (and, for a trigger, whose pairs never get a
    // collision algorithm, without cleaning its pairs first).
    btDispatcher* dispatcher = state_.dispatcher.get();
    btBroadphaseProxy* old = object.getBroadphaseHandle();
    if (!record.trigger)
        state_.pairs->cleanProxyFromPairs(old, dispatcher);
    state_.broadphase->destroyProxy(old, dispatcher);
    object.setBroadphaseHandle(nullptr);
    btVector3 min;
    btVector3 max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    // The group is the record's layer bits and the mask is what Meeting returns for them under the
    // present rules.
    object.setBroadphaseHandle(state_.broadphase->createProxy(
        min, max, object.getCollisionShape()->getShapeType(), &object,
        static_cast<int>(record.layers), static_cast<int>(state_.layers.Meeting(record.layers)),
        dispatcher));
}

void BodyAssembly::RegroupAll() {
    for (const auto& collider : state_.colliders)
        if (collider->object)
            Regroup(*collider);
    for (const auto& body : state_.bodies)
        Regroup(*body);
}

// Tests boxes, not shapes, so a body that is merely near may wake too. Kinematic bodies and
// standalone colliders are passed over, and returning true keeps the search going.
void BodyAssembly::WakeBodiesIn(const btVector3& min, const btVector3& max) {
    struct Waker final : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            const Record& record = Record::Of(proxy);
            if (record.kind == Record::Kind::Body && record.dynamic)
                record.body->rigid->activate(true);
            return true;
        }
    } waker;
    // Sensors are never bodies: the main trees are enough.
    state_.broadphase->MainAabbTest(min, max, waker);
}

void BodyAssembly::WakeBodiesAround(const btCollisionObject& object) {
    btVector3 min;
    btVector3 max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    WakeBodiesIn(min, max);
}

} // namespace engine::detail

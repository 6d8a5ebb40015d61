#include "engine/physics/detail/WorldState.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BoxFitter.h"
#include "engine/physics/detail/BulletConversions.h"
#include "engine/physics/detail/TriggerContacts.h"

namespace engine::detail {

WorldState::World::World(WorldState& owner)
    : btDiscreteDynamicsWorld(owner.dispatcher.get(), owner.broadphase.get(), owner.solver.get(),
                              owner.configuration.get()),
      state(owner) {}

void WorldState::World::updateAabbs() {
    for (const auto& entry : state.bodies)
        if (entry->record.dynamic && entry->rigid->isActive())
            boxes->FitMovingBody(*entry);
}

WorldState::WorldState(std::uint32_t worldSerial) : serial(worldSerial) {
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    // A box landing flat on the ground needs all its corners in contact at once, or it tips.
    configuration->setPlaneConvexMultipointIterations();
    dispatcher = std::make_unique<Dispatcher>(configuration.get());
    dispatcher->setNearCallback(&TriggerContacts::NearCallback);
    pairs = std::make_unique<PairCache>();
    broadphase = std::make_unique<Broadphase>(pairs.get(), layers);
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<World>(*this);
    // Objects that stand still are never touched; the world is told about each move.
    world->setForceUpdateAllAabbs(false);
    world->setGravity(ToBullet(gravity));
    world->getPairCache()->setOverlapFilterCallback(&filter);

    emptyShape = std::make_unique<btEmptyShape>();
    groundShape = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
    ground = std::make_unique<btCollisionObject>();
    ground->setCollisionShape(groundShape.get());
    ground->setUserPointer(&groundRecord);
    ground->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    ground->forceActivationState(ISLAND_SLEEPING);
    world->addCollisionObject(ground.get(), -1, -1); // the pair filter decides for the ground
}

WorldState::~WorldState() {
    if (groundEnabled)
        world->removeCollisionObject(ground.get());
    world.reset();
}

void WorldState::AddToWorld(btCollisionObject& object, const Record& record) {
    if (!record.trigger) {
        world->addCollisionObject(&object, static_cast<int>(record.layers),
                                  static_cast<int>(layers.Meeting(record.layers)));
        return;
    }
    // A trigger only needs its proxy: Bullet's own passes over the world's objects (islands,
    // kinematic states) would look at thousands of arrows every step and find nothing to do.
    btVector3 min;
    btVector3 max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    object.setBroadphaseHandle(
        broadphase->createProxy(min, max, object.getCollisionShape()->getShapeType(), &object,
                                static_cast<int>(record.layers),
                                static_cast<int>(layers.Meeting(record.layers)), dispatcher.get()));
}

void WorldState::RemoveFromWorld(btCollisionObject& object, const Record& record) {
    if (!record.trigger) {
        world->removeCollisionObject(&object);
        return;
    }
    // As the world takes out an object of its own, but with nothing to clean from its pairs
    // first: a trigger's pairs never get a collision algorithm.
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    broadphase->destroyProxy(proxy, dispatcher.get());
    object.setBroadphaseHandle(nullptr);
}

void WorldState::AddToWorld(btRigidBody& rigid, const Record& record) {
    world->addRigidBody(&rigid, static_cast<int>(record.layers),
                        static_cast<int>(layers.Meeting(record.layers)));
    record.body->box.Reset(FromBullet(rigid.getBroadphaseHandle()->m_aabbMin),
                           FromBullet(rigid.getBroadphaseHandle()->m_aabbMax));
}

ColliderEntry* WorldState::EntryOf(const Collider* collider) const {
    return collider ? Find(collider->Id()) : nullptr;
}

void WorldState::SyncBullet(ColliderEntry& collider) {
    ColliderStep& step = StepOf(collider);
    if (!step.bulletStale)
        return;
    step.bulletStale = false;
    collider.object->setWorldTransform(ToBullet(step.position, step.rotation));
    auto& sphere = static_cast<btSphereShape&>(*collider.bulletShape);
    if (sphere.getRadius() != step.radius)
        sphere.setUnscaledRadius(step.radius);
}

BodyEntry* WorldState::EntryOf(const Rigidbody* body) const {
    return body ? Find(body->Id()) : nullptr;
}

} // namespace engine::detail

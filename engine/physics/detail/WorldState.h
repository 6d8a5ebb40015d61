#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/BodyId.h"
#include "engine/physics/ColliderId.h"
#include "engine/physics/PhysicsCounts.h"
#include "engine/physics/detail/BodyEntry.h"
#include "engine/physics/detail/Broadphase.h"
#include "engine/physics/detail/ColliderEntry.h"
#include "engine/physics/detail/ColliderStep.h"
#include "engine/physics/detail/EntryTable.h"
#include "engine/physics/detail/LayerMatrix.h"
#include "engine/physics/detail/PairCache.h"
#include "engine/physics/detail/PairFilter.h"
#include "engine/physics/detail/Record.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>

namespace engine {
class Collider;
class Rigidbody;
} // namespace engine

namespace engine::detail {

class BoxFitter;
class TriggerContacts;

/// What the parts of the physics world share: Bullet's world with our broadphase, pair cache
/// and filter, the ground, the layer rules, and the tables of live colliders and bodies.
struct WorldState {
    /// Hands the pairs a step looks at to the trigger contacts.
    class Dispatcher final : public btCollisionDispatcher {
    public:
        using btCollisionDispatcher::btCollisionDispatcher;
        TriggerContacts* contacts = nullptr;
    };

    /// Bullet's world, but a step renews only the boxes of the bodies it moves itself:
    /// colliders and kinematic bodies get theirs when code moves them, with room to move in,
    /// and a body without colliders meets nothing.
    class World final : public btDiscreteDynamicsWorld {
    public:
        World(WorldState& state);
        void updateAabbs() override;
        WorldState& state;
        BoxFitter* boxes = nullptr;
    };

    /// `serial` tells this world's ids from those of any other.
    explicit WorldState(std::uint32_t serial);
    ~WorldState();
    WorldState(const WorldState&) = delete;
    WorldState& operator=(const WorldState&) = delete;

    /// Puts a Bullet object in the world with its layers on its broadphase proxy: the group
    /// is the layers it holds, the mask every layer those meet. A trigger's object gets its
    /// proxy alone and never joins Bullet's list of objects.
    void AddToWorld(btCollisionObject& object, const Record& record);
    /// Takes out what `AddToWorld(btCollisionObject&, ...)` put in; `record` as it was then.
    void RemoveFromWorld(btCollisionObject& object, const Record& record);
    void AddToWorld(btRigidBody& rigid, const Record& record);

    ColliderEntry* Find(ColliderId id) const {
        return id.world == serial ? colliders.Find(id.slot) : nullptr;
    }
    BodyEntry* Find(BodyId id) const { return id.world == serial ? bodies.Find(id.slot) : nullptr; }
    /// The record of a collider or body that is in this world, else nullptr.
    ColliderEntry* EntryOf(const Collider* collider) const;
    BodyEntry* EntryOf(const Rigidbody* body) const;
    ColliderStep& StepOf(const ColliderEntry& collider) { return colliders.StepAt(collider.index); }
    const ColliderStep& StepOf(const ColliderEntry& collider) const {
        return colliders.StepAt(collider.index);
    }
    const ColliderShape& WorldShape(const ColliderEntry& collider) const {
        return collider.WorldShape(StepOf(collider));
    }
    /// Writes a lazy collider's placement and radius into its Bullet object, for a reader.
    void SyncBullet(ColliderEntry& collider);

    const std::uint32_t serial;
    LayerMatrix layers;
    PairFilter filter{layers};
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<Dispatcher> dispatcher;
    std::unique_ptr<PairCache> pairs;
    std::unique_ptr<Broadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<World> world;
    std::unique_ptr<btEmptyShape> emptyShape;
    std::unique_ptr<btStaticPlaneShape> groundShape;
    std::unique_ptr<btCollisionObject> ground;
    Record groundRecord;
    bool groundEnabled = true;
    Vector3 gravity{0, -9.81f, 0};
    EntryTable<ColliderEntry, ColliderStep> colliders;
    EntryTable<BodyEntry> bodies;
    std::uint64_t nextSerial = 1;
    /// Counts moves and collision passes, so that a pass can tell what moved since the last.
    std::uint32_t tick = 1;
    float lastStep = 0.02f; // seconds: how far ahead a moving body's box looks
    bool stepping = false;
    /// Box renewals and trigger tests; the broadphase and pair cache count their own.
    PhysicsCounts counts;
};

} // namespace engine::detail

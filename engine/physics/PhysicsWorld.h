#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BodyId.h"
#include "engine/physics/ColliderId.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsCounts.h"
#include "engine/physics/PhysicsSimulation.h"
#include "engine/physics/RaycastHit.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;
enum class ForceMode;

/// The runtime's physics: the live colliders and bodies, gravity, a ground plane at y = 0,
/// which layers touch which, overlap and ray queries, and trigger contacts.
///
/// Each step first pushes every transform that moved (by code or tweens) into the simulation,
/// then advances it, writes dynamic bodies back to their transforms, and collects the trigger
/// contacts that began; the runtime hands those out after the step. Queries see the world as
/// the last step (or `SyncTransforms`) left it.
class PhysicsWorld final : public PhysicsSimulation {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// One step of `delta` seconds; a step that is not above zero does nothing (and starts
    /// no contacts).
    void Simulate(float delta) override;
    const std::vector<TriggerContact>& StartedContacts() const override;
    /// True while a step runs. Nothing outside the world runs then.
    bool Stepping() const;
    /// Pushes the transforms moved since the last step into the world now, for queries.
    void SyncTransforms();

    /// Metres per second squared; (0, -9.81, 0) at first.
    Vector3 Gravity() const;
    void SetGravity(Vector3 gravity);
    /// The infinite plane at y = 0 that dynamic bodies rest on; on at first.
    bool GroundEnabled() const;
    void SetGroundEnabled(bool enabled);
    /// Whether colliders on layers a and b touch (collide and report trigger contacts); every
    /// pair does at first. Queries ignore this: they take a mask.
    bool LayersCollide(int a, int b) const;
    void SetLayersCollide(int a, int b, bool collide);

    /// The colliders that share a point with the oriented box, in the order they joined the
    /// world. `halfExtents` is half the box's size along its own axes.
    std::vector<Collider*> OverlapBox(Vector3 centre, Vector3 halfExtents, Quaternion orientation,
                                      LayerMask mask, bool includeTriggers = true) const;
    std::vector<Collider*> OverlapSphere(Vector3 centre, float radius, LayerMask mask,
                                         bool includeTriggers = true) const;
    /// The first collider along the ray within `maxDistance` metres; colliders the ray starts
    /// inside are passed through. `direction` need not be of unit length.
    std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                      LayerMask mask, bool includeTriggers = true) const;

    std::size_t ColliderCount() const;
    std::size_t BodyCount() const;
    /// What the broadphase has done so far, for profiling.
    PhysicsCounts Counts() const;

private:
    friend class Collider;
    friend class Rigidbody;

    struct Impl;

    /// Whether the world numbered `serial` still exists. A collider or body clears its own id
    /// as it leaves, and a world lets go of nothing by itself before it ends, so an id whose
    /// world exists names a live record.
    static bool Exists(std::uint32_t serial) {
        for (const PhysicsWorld* world : live_)
            if (world->serial_ == serial)
                return true;
        return false;
    }
    /// The world that holds the record an id names, else nullptr (also once that world has
    /// ended).
    static PhysicsWorld* Holding(ColliderId id);
    static PhysicsWorld* Holding(BodyId id);

    ColliderId Add(Collider& collider);
    void Remove(ColliderId id);
    /// Takes a changed shape, trigger flag or centre into the world.
    void Rebuild(ColliderId id);

    /// The body starts at the given velocities.
    BodyId Add(Rigidbody& body, Vector3 velocity, Vector3 angularVelocity);
    /// With `reattach`, its colliders move on to the next body up or stand alone.
    void Remove(BodyId id, bool reattach);
    void BodySettingsChanged(BodyId id);
    Vector3 BodyVelocity(BodyId id, bool angular) const;
    void SetBodyVelocity(BodyId id, Vector3 velocity, bool angular);
    void PushBody(BodyId id, Vector3 amount, ForceMode mode, bool angular);
    void SetBodySleeping(BodyId id, bool sleeping);
    bool BodySleeping(BodyId id) const;

    // The worlds that exist now, so that an id from one that ended names nothing.
    inline static std::vector<PhysicsWorld*> live_;
    const std::uint32_t serial_;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine

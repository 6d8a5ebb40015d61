#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsSimulation.h"
#include "engine/physics/RaycastHit.h"

#include <cstddef>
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
/// then advances it, writes dynamic bodies back to their transforms, and hands out the trigger
/// contacts that began. Queries see the world as the last step (or `SyncTransforms`) left it.
class PhysicsWorld final : public PhysicsSimulation {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// One step of `delta` seconds; a step that is not above zero does nothing.
    void Simulate(float delta) override;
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

private:
    friend class Collider;
    friend class Rigidbody;

    struct Impl;
    struct ColliderEntry;
    struct BodyEntry;

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    /// Takes a changed shape, trigger flag or centre into the world.
    void Rebuild(Collider& collider);

    void Register(Rigidbody& body);
    /// With `reattach`, its colliders move on to the next body up or stand alone.
    void Unregister(Rigidbody& body, bool reattach);
    void BodySettingsChanged(Rigidbody& body);
    Vector3 BodyVelocity(const Rigidbody& body, bool angular) const;
    void SetBodyVelocity(Rigidbody& body, Vector3 velocity, bool angular);
    void PushBody(Rigidbody& body, Vector3 amount, ForceMode mode, bool angular);
    void SetBodySleeping(Rigidbody& body, bool sleeping);
    bool BodySleeping(const Rigidbody& body) const;

    std::unique_ptr<Impl> impl_;
};

} // namespace engine

/*
 * Keeps a body's settings and passes its motion calls on to the physics world that holds it.
 * Velocity has two homes: the world while the body is in one, and the fields here otherwise.
 * Enabling hands the stored velocities over and keeps the id that comes back; disabling,
 * destroying or destructing gives the id up. Each call looks the world up afresh through that id,
 * so a body may outlive its world.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <cmath>
#include <string>

namespace engine {

Rigidbody::~Rigidbody() {
    // Passes false so that its colliders are not moved on to another body during destruction.
    LeaveWorld(false);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic_ == kinematic)
        return;
    // Stored before the world is told, because the call below carries just the id and not the new
    // value.
    kinematic_ = kinematic;
    if (PhysicsWorld* world = PhysicsWorld::Holding(id_))
        world->BodySettingsChanged(id_);
}

void Rigidbody::SetMass(float mass) {
    // NaN fails the first test and infinity the second.
    ENGINE_REQUIRE(mass > 0 && std::isfinite(mass),
                   "mass " + std::to_string(mass) + " refused for the body of '" + Owner().Name() +
                       "': it must be a finite number of kilograms above zero");
    if (mass_ == mass)
        return;
    mass_ = mass;
    if (PhysicsWorld* world = PhysicsWorld::Holding(id_))
        world->BodySettingsChanged(id_);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    if (useGravity_ == useGravity)
        return;
    useGravity_ = useGravity;
    if (PhysicsWorld* world = PhysicsWorld::Holding(id_))
        world->BodySettingsChanged(id_);
}

Vector3 Rigidbody::Velocity() const {
    const PhysicsWorld* world = PhysicsWorld::Holding(id_);
    return world ? world->BodyVelocity(id_, false) : velocity_;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    if (PhysicsWorld* world = PhysicsWorld::Holding(id_))
        world->SetBodyVelocity(id_, velocity, false);
    else
        velocity_ = velocity;
}

Vector3 Rigidbody::AngularVelocity() const {
    const PhysicsWorld* world = PhysicsWorld::Holding(id_);
    return world ? world->BodyVelocity(id_, true) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
    if (PhysicsWorld* world = PhysicsWorld::Holding(id_))
        world->SetBodyVelocity(id_, velocity, true);
    else
        angularVelocity_ = velocity;
}

// Outside a world the push is dropped, not saved for later as SetVelocity does.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (PhysicsWorld* world = PhysicsWorld::Holding(id_))
        world->PushBody(id_, force, mode, false);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (PhysicsWorld* world = PhysicsWorld::Holding(id_))
        world->PushBody(id_, torque, mode, true);
}

void Rigidbody::AddExplosionForce(float force, Vector3 centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    ENGINE_REQUIRE(radius > 0, "explosion radius " + std::to_string(radius) +
                                   " refused for the body of '" + Owner().Name() +
                                   "': it must be above zero");
    const Vector3 position = GetTransform().Position();
    const float distance = Vector3::Distance(position, centre);
    // At the radius the push has faded to nothing; past it the formula below would turn negative
    // and pull the body in.
    if (distance >= radius)
        return;
    // Lowering the origin tilts the push upwards but leaves the fading alone, which uses the true
    // centre. A body 3 metres to the side with a modifier of 4 is pushed along (0.6, 0.8, 0).
    const Vector3 from = centre - Vector3::Up() * upwardsModifier;
    Vector3 direction = (position - from).Normalized();
    if (direction == Vector3::Zero())
        direction = Vector3::Up(); // at the very centre: straight up
    // Fades linearly: force 100 with radius 10 at distance 4 gives 60.
    AddForce(direction * (force * (1.0f - distance / radius)), mode);
}

void Rigidbody::Sleep() {
    if (PhysicsWorld* world = PhysicsWorld::Holding(id_))
        world->SetBodySleeping(id_, true);
}

void Rigidbody::WakeUp() {
    if (PhysicsWorld* world = PhysicsWorld::Holding(id_))
        world->SetBodySleeping(id_, false);
}

bool Rigidbody::IsSleeping() const {
    const PhysicsWorld* world = PhysicsWorld::Holding(id_);
    return world && world->BodySleeping(id_);
}

void Rigidbody::OnEnable() {
    PhysicsWorld& world = Runtime::Current().Physics();
    const BodyId added = world.Add(*this, velocity_, angularVelocity_);
    if (added == id_)
        return; // refused: it is in already
    id_ = added;
    // The world holds its motion now; when it leaves, it comes back at rest.
    velocity_ = Vector3::Zero();
    angularVelocity_ = Vector3::Zero();
}

void Rigidbody::LeaveWorld(bool reattach) {
    if (PhysicsWorld* world = PhysicsWorld::Holding(id_))
        world->Remove(id_, reattach);
    // Cleared even if the world has ended. Disable, destroy and the destructor may all come
    // through here, and the later calls find an empty id and do nothing.
    id_ = {};
}

void Rigidbody::OnDisable() {
    LeaveWorld(true);
}

void Rigidbody::OnDestroy() {
    LeaveWorld(true);
}

} // namespace engine

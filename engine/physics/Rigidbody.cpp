#include "engine/physics/Rigidbody.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <cmath>
#include <string>

namespace engine {

Rigidbody::~Rigidbody() {
    if (world_)
        world_->Unregister(*this, false);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic_ == kinematic)
        return;
    kinematic_ = kinematic;
    if (world_)
        world_->BodySettingsChanged(*this);
}

void Rigidbody::SetMass(float mass) {
    ENGINE_REQUIRE(mass > 0 && std::isfinite(mass),
                   "mass " + std::to_string(mass) + " refused for the body of '" + Owner().Name() +
                       "': it must be a finite number of kilograms above zero");
    if (mass_ == mass)
        return;
    mass_ = mass;
    if (world_)
        world_->BodySettingsChanged(*this);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    if (useGravity_ == useGravity)
        return;
    useGravity_ = useGravity;
    if (world_)
        world_->BodySettingsChanged(*this);
}

Vector3 Rigidbody::Velocity() const {
    return world_ ? world_->BodyVelocity(*this, false) : velocity_;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    if (world_)
        world_->SetBodyVelocity(*this, velocity, false);
    else
        velocity_ = velocity;
}

Vector3 Rigidbody::AngularVelocity() const {
    return world_ ? world_->BodyVelocity(*this, true) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
    if (world_)
        world_->SetBodyVelocity(*this, velocity, true);
    else
        angularVelocity_ = velocity;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (world_)
        world_->PushBody(*this, force, mode, false);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (world_)
        world_->PushBody(*this, torque, mode, true);
}

void Rigidbody::AddExplosionForce(float force, Vector3 centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    ENGINE_REQUIRE(radius > 0, "explosion radius " + std::to_string(radius) +
                                   " refused for the body of '" + Owner().Name() +
                                   "': it must be above zero");
    const Vector3 position = GetTransform().Position();
    const float distance = Vector3::Distance(position, centre);
    if (distance >= radius)
        return;
    const Vector3 from = centre - Vector3::Up() * upwardsModifier;
    Vector3 direction = (position - from).Normalized();
    if (direction == Vector3::Zero())
        direction = Vector3::Up(); // at the very centre: straight up
    AddForce(direction * (force * (1.0f - distance / radius)), mode);
}

void Rigidbody::Sleep() {
    if (world_)
        world_->SetBodySleeping(*this, true);
}

void Rigidbody::WakeUp() {
    if (world_)
        world_->SetBodySleeping(*this, false);
}

bool Rigidbody::IsSleeping() const {
    return world_ && world_->BodySleeping(*this);
}

void Rigidbody::OnEnable() {
    Runtime::Current().Physics().Register(*this);
}

void Rigidbody::OnDisable() {
    if (world_)
        world_->Unregister(*this, true);
}

void Rigidbody::OnDestroy() {
    if (world_)
        world_->Unregister(*this, true);
}

} // namespace engine

/*
 * Carries out requests on a live body's motion by acting on its Bullet rigid body. Most take
 * effect at once, but accelerations gather in the body's entry until PrepareStep turns them into
 * velocity, so that must run before each step with the step's length. Changes to a dynamic body's
 * motion also wake it, since Bullet does not move a sleeping one.
 */
#include "engine/physics/detail/BodyMotion.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletConversions.h"
#include "engine/physics/detail/ColliderEntry.h"
#include "engine/physics/detail/WorldState.h"

namespace engine::detail {

Vector3 BodyMotion::Velocity(const BodyEntry& body, bool angular) const {
    const btRigidBody& rigid = *body.rigid;
    return FromBullet(angular ? rigid.getAngularVelocity() : rigid.getLinearVelocity());
}

void BodyMotion::SetVelocity(BodyEntry& body, Vector3 velocity, bool angular) {
    btRigidBody& rigid = *body.rigid;
    if (angular)
        rigid.setAngularVelocity(ToBullet(velocity));
    else
        rigid.setLinearVelocity(ToBullet(velocity));
    rigid.activate(true);
}

// On a 2 kg body, an Impulse of 10 adds 5 m/s and a VelocityChange of 10 adds 10 m/s. An
// Acceleration of 10 adds 0.2 m/s at a step of 0.02 s.
void BodyMotion::Push(BodyEntry& entry, Vector3 amount, ForceMode mode, bool angular) {
    if (!entry.record.dynamic)
        return;
    btRigidBody& rigid = *entry.rigid;
    const btVector3 value = ToBullet(amount);
    switch (mode) {
    case ForceMode::Force:
        if (angular)
            rigid.applyTorque(value);
        else
            rigid.applyCentralForce(value);
        break;
    case ForceMode::Impulse:
        if (angular)
            rigid.applyTorqueImpulse(value);
        else
            rigid.applyCentralImpulse(value);
        break;
    case ForceMode::VelocityChange:
        if (angular)
            rigid.setAngularVelocity(rigid.getAngularVelocity() + value);
        else
            rigid.setLinearVelocity(rigid.getLinearVelocity() + value);
        break;
    // Summed, so several calls before one step add up.
    case ForceMode::Acceleration:
        (angular ? entry.angularAcceleration : entry.linearAcceleration) += amount;
        break;
    }
    rigid.activate(true);
}

void BodyMotion::SetSleeping(BodyEntry& entry, bool sleeping) {
    if (!entry.record.dynamic)
        return;
    btRigidBody& rigid = *entry.rigid;
    if (!sleeping) {
        rigid.activate(true);
        return;
    }
    // Cleared so that the body does not resume its old motion when it wakes.
    rigid.setLinearVelocity(btVector3(0, 0, 0));
    rigid.setAngularVelocity(btVector3(0, 0, 0));
    rigid.forceActivationState(ISLAND_SLEEPING);
}

bool BodyMotion::Sleeping(const BodyEntry& entry) const {
    return entry.record.dynamic && entry.rigid->getActivationState() == ISLAND_SLEEPING;
}

// The stored value serves bodies whose settings are applied later. Bodies present now are set one
// by one, because their flag makes Bullet's world setting pass them by.
void BodyMotion::SetGravity(Vector3 gravity) {
    state_.gravity = gravity;
    state_.world->setGravity(ToBullet(gravity));
    for (const auto& entry : state_.bodies)
        if (entry->record.dynamic) {
            entry->rigid->setGravity(entry->body->UseGravity() ? ToBullet(gravity)
                                                               : btVector3(0, 0, 0));
            entry->rigid->activate(true);
        }
}

void BodyMotion::PrepareStep(float delta) {
    for (const auto& entry : state_.bodies) {
        // Reset before the kinematic check, so the flag is false for kinematic bodies.
        entry->activeBeforeStep = false;
        if (!entry->record.dynamic)
            continue;
        btRigidBody& rigid = *entry->rigid;
        if (entry->linearAcceleration != Vector3::Zero() ||
            entry->angularAcceleration != Vector3::Zero()) {
            rigid.setLinearVelocity(rigid.getLinearVelocity() +
                                    ToBullet(entry->linearAcceleration * delta));
            rigid.setAngularVelocity(rigid.getAngularVelocity() +
                                     ToBullet(entry->angularAcceleration * delta));
            // Cleared once used, or the same request would act again in the next step.
            entry->linearAcceleration = Vector3::Zero();
            entry->angularAcceleration = Vector3::Zero();
        }
        entry->activeBeforeStep = rigid.isActive();
    }
}

} // namespace engine::detail

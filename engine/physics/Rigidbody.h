#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/BodyId.h"
#include "engine/scene/Component.h"

namespace engine {

/// How a force or torque given to a body is applied.
enum class ForceMode {
    Force,          ///< newtons (or newton metres), spread over the next physics step
    Impulse,        ///< newton seconds, at once
    VelocityChange, ///< metres (or radians) per second added at once, whatever the mass
    Acceleration, ///< metres (or radians) per second squared over the next step, whatever the mass
};

/// Makes its object a body of the physics world. A dynamic body is moved by gravity, forces and
/// contacts, and its placement is written back to the transform after every step; a kinematic
/// body follows its transform and pushes dynamic bodies out of its way. The colliders on its
/// object and on children without a body of their own make up its shape.
class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    bool IsKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);
    /// Kilograms, more than zero.
    float Mass() const { return mass_; }
    void SetMass(float mass);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);

    /// Metres per second in world space. A kinematic body reports how fast its transform moved.
    Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    /// Radians per second about world axes.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 velocity);

    /// Pushes the body's centre; ignored on kinematic bodies and while the body is not live.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    /// A push away from `centre` that falls linearly from `force` at the centre to nothing at
    /// `radius`, measured to the body's position. The push points away from a centre lowered
    /// by `upwardsModifier` metres, so that pieces fly upwards more.
    void AddExplosionForce(float force, Vector3 centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    /// Puts the body to rest until something touches it or it is woken.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    /// What names its record in the world that holds it; empty while in none.
    BodyId Id() const { return id_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void LeaveWorld(bool reattach);

    bool kinematic_ = false;
    float mass_ = 1.0f;
    bool useGravity_ = true;
    // Held while the body is not in a world; a body that leaves comes back at rest.
    Vector3 velocity_;
    Vector3 angularVelocity_;
    BodyId id_;
};

} // namespace engine

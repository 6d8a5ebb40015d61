#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/timers/Subscription.h"
#include "engine/tweens/Tween.h"
#include "services/PoolID.h"

#include <vector>

namespace engine {
class Collider;
class SceneObject;
class TrailRenderer;
class Transform;
} // namespace engine

namespace Kel::Bowline {

class Skills;
class ArrowTarget;

/// Flies a pooled arrow in one parabolic hop to a point or onto a moving enemy, tilting and
/// growing it in on the way. On contact it hands its damage to the enemy and sticks there;
/// an arrow that lands instead goes back to its pool 1 s later. The shooter places the arrow,
/// sets its local scale to zero and activates it before calling one of the shots.
class ArrowController : public engine::Component {
public:
    /// Damage the next contact deals; a shot's `newDamage` replaces it for one flight.
    float ArrowBaseDamage = 33.0f;
    /// The child that carries the arrow's model; tilted during flight.
    engine::Ref<engine::Transform> rotateTransform;
    /// Base flight time, seconds.
    float jumpTime = 1.0f;
    /// The arrow's trigger; off once the arrow has hit or landed.
    engine::Ref<engine::Collider> myCollider;
    engine::Ref<engine::TrailRenderer> trailRenderer;
    /// Children shown while the arrow carries a bomb, fire or lightning skill.
    std::vector<engine::Ref<engine::SceneObject>> bombArrowOpenObjects;
    std::vector<engine::Ref<engine::SceneObject>> fireArrowOpenObjects;
    std::vector<engine::Ref<engine::SceneObject>> lightningArrowOpenObjects;
    /// Where the contact effect is placed.
    engine::Ref<engine::Transform> particleInfoTransform;
    /// Kind of the contact effect.
    Managers::Pool::PoolID contactParticleFx = Managers::Pool::PoolID::ArrowHit;
    engine::Tween scaleTween;
    engine::Tween jumpTween;
    engine::Tween rotateTween;
    /// The elemental skill this arrow carries; empty for a plain arrow.
    engine::Ref<Skills> skill;
    /// The configured damage, captured at the first reset; 0 until then.
    float startArrowBaseDamage = 0.0f;

    /// Hops to a fixed world point, `shotMaxHeight` + 1 high, in `jumpTime` + `shotTimeAppend`
    /// seconds (game time), growing to 1.35 + `scaleAppend`. A non-zero `newDamage` is this
    /// flight's damage.
    void Shot(engine::Vector3 targetPosition, float shotMaxHeight, Skills* targetSkill,
              float shotTimeAppend, float scaleAppend, float newDamage);
    /// Hops onto a moving transform: rides in its parent's space, so it lands on the enemy
    /// even while the enemy walks. Height `shotMaxHeight` + 1.35 + `appendValue`, time
    /// `jumpTime` + `appendValue`, in the physics step.
    void PreciseShot(engine::Transform& targetPositionTransform, float shotMaxHeight,
                     Skills* targetSkill, float appendValue);
    /// As PreciseShot with the height and time given as they are (`shotTime` seconds); a
    /// non-zero `newDamage` is this flight's damage.
    void PreciseShotWithTaret(engine::Transform& targetPositionTransform, float shotMaxHeight,
                              float shotTime, Skills* targetSkill, float newDamage);
    /// The arrow touched this enemy (after the enemy took the damage): effect, skill, stop.
    void EnemyContact(ArrowTarget& enemyBase);
    /// Kills the scale, jump and rotation tweens if they run.
    void AllTweenKill();
    /// Back to the configured damage, tweens killed, collider on, skill decorations as the
    /// carried skill says. Also runs whenever the arrow is deactivated.
    void ResetObject();
    /// Grows the arrow to 1.35 + `appendValue` on all axes over 0.25 s.
    void SetScale(float appendValue);

protected:
    void OnDisable() override;

private:
    /// ResetObject, leaving the collider as it is unless `colliderOn`.
    void ResetObject(bool colliderOn);
    /// The hop completed without a contact.
    void ShotEnd();
    /// The hop onto a transform shared by both precise shots.
    void PreciseHop(engine::Transform& targetPositionTransform, Skills* targetSkill,
                    float scaleAppend, float jumpPower, float duration);
    void StartFlight(Skills* targetSkill, engine::Vector3 facePoint);
    void Tilt();
    /// What the carried skill does where the arrow stopped; `enemy` is null on landing.
    void SkillContact(ArrowTarget* enemy);

    engine::Subscription landingTimer_;
};

} // namespace Kel::Bowline

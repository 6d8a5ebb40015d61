#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/timers/Subscription.h"
#include "engine/tweens/Tween.h"
#include "game/archery/ArrowTarget.h"
#include "services/PoolID.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Collider;
class Material;
class MeshRenderer;
class ParticleSystem;
class Rigidbody;
class SceneObject;
class Transform;
class VertexAnimator;
} // namespace engine
namespace Kel::Managers {
class AudioManager;
}

namespace Kel::Bowline {

class HitFlash;

/// A pooled enemy: appears at its spawn point, walks straight along z towards the archers at
/// Speed, leaps onto the archer block it is handed and kills its archer.
/// Every harm ends in Damage; on death the level's EnemyDeadListener is told once, the body
/// shows its death and 1.5 s later goes back to its pool.
class EnemyBase : public ArrowTarget {
public:
    /// At most this many arrows stay stuck in one enemy; the oldest goes first.
    static constexpr std::size_t MaxStuckArrows = 8;

    std::vector<engine::Ref<engine::Transform>> Arrows;
    float Health = 100.0f;
    bool Live = true;
    float StartHealth = 100.0f;
    std::int32_t MoneyValue = 1;
    /// Walking speed, world units per second.
    float Speed = 1.0f;
    float StartScale = 1.0f;
    float Exp = 1.0f;
    /// Further archer blocks near the victim that the attack also kills.
    std::int32_t otherDeadArcherCount = 0;
    float runSpeed = 1.0f;
    engine::Ref<engine::VertexAnimator> EnemyAnimator;
    /// The visual root, a child of the enemy's root.
    engine::Ref<engine::Transform> MeshParent;
    engine::Ref<engine::Transform> ArrowTargetParent;
    engine::Ref<engine::Transform> ArrowHitPoint;
    engine::Ref<engine::Collider> myCollider;
    engine::Ref<engine::Transform> continuousDamageFxTransformInfo;
    std::shared_ptr<engine::Material> orjMaterial;
    std::shared_ptr<engine::Material> grayMaterial;
    std::vector<engine::Ref<engine::MeshRenderer>> targetMeshRenderers;
    std::string RunAnimationTrigger;
    std::string DieAnimationTrigger;
    std::string SpawnAnimationTrigger;
    std::string AttackAnimationTrigger;
    /// Fraction of StartHealth lost per detached piece.
    float ExplosionPercent = 0.3f;
    std::vector<engine::Ref<engine::Rigidbody>> ExplosionObjects;
    std::vector<engine::Ref<engine::Transform>> ExplosionObjectParentInfo;
    std::vector<engine::Vector3> ExplosionObjectLocalPositionInfo;
    std::vector<engine::Quaternion> ExplosionObjectLocalRotationInfo;
    std::vector<engine::Vector3> ExplosionObjectLocalScaleInfo;
    engine::Tween scaleTween;
    /// The walk or the attack leap, whichever runs.
    engine::Tween moveTween;
    engine::Tween rotateTween;
    engine::Tween jumpTween;
    engine::Vector3 firstMovePosition;
    float targetExplosionPercent = 0.0f;
    std::int32_t explosionObjectCounter = 0;
    /// Bonus added to every hit taken, the run bonuses' damage, read once per life.
    float appendDamage = 0.0f;
    /// Set while attacking: all harm is ignored.
    bool immortal = false;
    engine::Subscription continuousDamageIDisposable;
    bool continuousStart = false;
    engine::Ref<engine::SceneObject> continuousFx;
    engine::Ref<Managers::AudioManager> audioManager;
    /// Flashes the body at every hit it lives through; none: no flash.
    engine::Ref<HitFlash> hitFlash;
    /// Bursts in the enemy's colour where it dies; kept switched off until then, and it
    /// switches itself off again once its particles are gone. None: no burst.
    engine::Ref<engine::ParticleSystem> deathBurst;
    std::int32_t deathBurstCount = 24;

    /// Starts a new life: 0.1 s hidden where the pool put it, then at `spawnPoint` it scales
    /// in and 1.85 s later walks to `firstMoveTargetPosition`. The third point is unused.
    virtual void SpawnAndMove(engine::Vector3 spawnPoint, engine::Vector3 firstMoveTargetPosition,
                              engine::Vector3 secondMoveTargetPosition);
    /// Makes an enemy taken from the pool as new.
    virtual void ResetValue();
    /// The walk reached the attack line: claims a block at once, then leaps onto it.
    void DeadTargetArcher();
    /// Pauses the walk or the leap.
    void StopMove();
    /// Resumes the walk or the leap where it stopped.
    void ReturnMove();
    /// Stops every running tween (without completing) and the burn ticks.
    void TweenKill();
    /// Lets go of stuck arrows, pieces and the burning effect.
    void CloseAction();
    /// CloseAction and deactivation (back to the pool) 1.5 s later.
    void CloseActionTimer();
    /// The dead look: gray material, collider off.
    void OtherAction();

    void ArrowContact(engine::Transform& arrow, float arrowBaseDamage) override;
    /// Ignored while dead or attacking; each accepted hit costs appendDamage + damageValue,
    /// and never less than 0. A hit the enemy lives through flashes its body.
    void Damage(float damageValue, engine::Vector3 targetExplosionPoint) override;
    engine::Transform* GetPreciseTarget() override;
    /// A short squash of MeshParent; one in progress is not restarted.
    virtual void DamageReactScaleAnim();
    /// Detaches the next piece each time health falls below the next threshold.
    virtual void DamageWithExplosionObject();
    /// Burns once per life: `damage` every `damageWaitTime` seconds, `damageRepeatCount` times.
    void ContinuousDamageAction(float damage, float damageWaitTime, std::int32_t damageRepeatCount,
                                Managers::Pool::PoolID continuousFxPoolID) override;
    /// Dies once; `moneyExplosion` true pays money and experience for the kill. A non-zero
    /// point knocks the body away from it.
    virtual void Dead(engine::Vector3 targetExplosionPoint, bool moneyExplosion);
    /// Throws MeshParent 5 units away from the point (horizontally) over 1 s.
    void ExplosionDead(engine::Vector3 targetExplosionPoint);
    /// The death burst, the death clip, and the body shrinking away a second later.
    virtual void DeadAnimation();
    /// Tells the level's dead-listener about this death.
    virtual void CallEnemyDeadListener(bool moneyExplosion);
    virtual void OtherEnemysDamage();
    virtual void DeadWithSkillAction();
    /// Captures the pieces' rest pose (parent, local position, rotation, scale).
    void GetExplosionObjectInfo();
    /// Puts the pieces back at their rest pose.
    virtual void ResetExplosionObject();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription appearTimer_;
    engine::Subscription walkTimer_;
    engine::Subscription closeTimer_;
};

} // namespace Kel::Bowline

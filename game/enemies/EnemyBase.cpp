/*
 * Runs one enemy's life from spawn to removal, built so that the same object can be spawned again.
 * SpawnAndMove resets the state, grows the hidden body and walks it to the attack line, where
 * DeadTargetArcher makes it leap at an archer. Damage can end that life earlier, and both ways
 * meet in Dead, which clears Live so that only its first call counts. Timers and tweens carry the
 * flow from step to step, so a new step has to stop or check what an earlier one left running.
 * Subclasses can hook in at ResetExplosionObject and DeadWithSkillAction.
 */
#include "game/enemies/EnemyBase.h"

#include "core/MainManager.h"
#include "engine/animation/VertexAnimator.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/LiveList.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/timers/TimerManager.h"
#include "engine/tweens/Easing.h"
#include "engine/tweens/Tweens.h"
#include "game/archery/ArcherAddController.h"
#include "game/archery/ArcherBlock.h"
#include "game/archery/GameClassesReferences.h"
#include "game/economy/IncrementalManager.h"
#include "game/enemies/EnemyDeadListener.h"
#include "game/enemies/HitFlash.h"
#include "services/AudioManager.h"
#include "services/PoolingManager.h"

#include <algorithm>

namespace Kel::Bowline {

namespace {

constexpr float HiddenTime = 0.1f;
constexpr float AppearScaleTime = 0.25f;
// Counted from the end of HiddenTime, so the walk starts 0.1 + 1.85 = 1.95 seconds after
// SpawnAndMove.
constexpr float AppearToWalkTime = 1.85f;
constexpr float LeapHeight = 3.0f;
constexpr float LeapTime = 0.75f;
constexpr float TurnTime = 0.3f;
// Must outlast the death shrink, which ends after ShrinkDelay + ShrinkTime = 1.1 seconds, and the
// knock-back of 1 second; a shorter time would make the body vanish halfway.
constexpr float CloseTime = 1.5f;
constexpr float SquashScale = 0.8f;
constexpr float SquashHalfTime = 0.1f;
constexpr float ShrinkDelay = 1.0f;
constexpr float ShrinkTime = 0.1f;
constexpr float KnockBackDistance = 5.0f;
constexpr float KnockBackTime = 1.0f;
// Stuck arrows are pulled a third of the way towards the body's centre.
constexpr float ArrowPullDivisor = 1.5f;

void KillIfActive(engine::Tween& tween) {
    if (tween.IsActive())
        tween.Kill(false);
}

engine::TimerManager& Timers() {
    return engine::Runtime::Current().Timers();
}

} // namespace

void EnemyBase::OnEnable() {
    engine::LiveList<EnemyBase>::Add(*this);
    if (!audioManager)
        if (Managers::MainManager* main = Managers::MainManager::Instance())
            audioManager = main->AudioManager();
}

// Leaves the live list and stops the tweens and the repeating damage, so nothing goes on moving or
// hurting a disabled enemy.
void EnemyBase::OnDisable() {
    engine::LiveList<EnemyBase>::Remove(*this);
    TweenKill();
}

void EnemyBase::SpawnAndMove(engine::Vector3 spawnPoint, engine::Vector3 firstMoveTargetPosition,
                             engine::Vector3 /*secondMoveTargetPosition*/) {
    firstMovePosition = firstMoveTargetPosition;
    ResetValue();
    // Timers still pending from an earlier spawn would move the enemy to the old spawn point or
    // start a second walk.
    appearTimer_.Dispose();
    walkTimer_.Dispose();
    appearTimer_ = Timers().After(
        HiddenTime,
        [this, spawnPoint] {
            // ResetValue has scaled the body to zero, so this jump to the spawn point is not seen;
            // the body grows only from here on.
            GetTransform().SetPosition(spawnPoint);
            if (MeshParent)
                scaleTween =
                    engine::Tweens::Scale(*MeshParent, engine::Vector3::One(), AppearScaleTime)
                        .SetEase(engine::Ease::OutSine);
            if (engine::VertexAnimator* animator = EnemyAnimator.Get()) {
                animator->SetSpeed(1.0f);
                animator->Restart(SpawnAnimationTrigger);
            }
            walkTimer_ = Timers().After(
                AppearToWalkTime,
                [this] {
                    // The enemy can be killed while it is still appearing; without this check the
                    // corpse would start to run and later attack an archer.
                    if (!Live)
                        return;
                    if (engine::VertexAnimator* animator = EnemyAnimator.Get()) {
                        animator->Restart(RunAnimationTrigger);
                        animator->SetSpeed(runSpeed);
                    }
                    // Speed-based, so Speed is a rate and not a duration: a longer way takes
                    // longer. Arriving is what triggers the attack.
                    moveTween = engine::Tweens::Move(GetTransform(), firstMovePosition, Speed)
                                    .SetSpeedBased()
                                    .SetEase(engine::Ease::Linear)
                                    .SetUpdate(engine::TweenUpdate::Physics)
                                    .OnComplete([this] { DeadTargetArcher(); });
                },
                &Owner());
        },
        &Owner());
}

void EnemyBase::ResetValue() {
    GameClassesReferences* registry = GameClassesReferences::Instance.Get();
    // The damage bonus is read once for each life; a bonus that changes later reaches this enemy
    // only at its next reset. Without a registry or manager it is 0.
    const IncrementalManager* bonuses = registry ? registry->IncrementalManager.Get() : nullptr;
    appendDamage = bonuses ? bonuses->GetAppendDamage() : 0.0f;
    // CloseAction deactivates the loose pieces and ResetExplosionObject activates them again, so
    // swapping the two would leave the enemy without its pieces.
    CloseAction();
    ResetExplosionObject();
    Live = true;
    // Undoes the knock-back of the last death, which moves MeshParent and not the root.
    if (MeshParent)
        MeshParent->SetLocalPosition(engine::Vector3::Zero());
    if (HitFlash* flash = hitFlash.Get())
        flash->EndFlash();
    if (engine::ParticleSystem* burst = deathBurst.Get())
        burst->Owner().SetActive(false);
    for (const engine::Ref<engine::MeshRenderer>& renderer : targetMeshRenderers)
        if (renderer)
            renderer->SetMaterial(orjMaterial);
    Health = StartHealth;
    // Has to come before the scale is set to zero, or a scale tween still running would overwrite
    // it and show the body too early.
    TweenKill();
    if (MeshParent)
        MeshParent->SetLocalScale(engine::Vector3::Zero());
    GetTransform().SetLocalScale(engine::Vector3::One() * StartScale);
    if (myCollider)
        myCollider->SetEnabled(true);
    explosionObjectCounter = 0;
    immortal = false;
    // The share of StartHealth below which the first piece breaks off. With ExplosionPercent 0.25
    // it starts at 0.75 and falls to 0.5 and 0.25 as pieces are lost.
    targetExplosionPercent = 1.0f - ExplosionPercent;
    continuousStart = false;
}

void EnemyBase::DeadTargetArcher() {
    // Shields the enemy from Damage during the leap. Dead does not look at this flag, so the
    // landing can still end its life.
    immortal = true;
    if (myCollider)
        myCollider->SetEnabled(false);
    ArcherBlock* block = nullptr;
    if (GameClassesReferences* registry = GameClassesReferences::Instance.Get();
        registry && registry->ArcherAddController)
        block = registry->ArcherAddController->GetDeadArcherBlock();
    if (engine::VertexAnimator* animator = EnemyAnimator.Get()) {
        animator->SetSpeed(1.0f);
        animator->Restart(AttackAnimationTrigger);
    }
    if (!block)
        return; // stranded at the attack line: no living archer is left
    const engine::Vector3 here = GetTransform().Position();
    const engine::Vector3 target = block->GetTransform().Position();
    // The height difference is dropped so that the enemy turns level and does not tilt towards a
    // higher or lower archer.
    const engine::Vector3 look{target.x - here.x, 0.0f, target.z - here.z};
    rotateTween =
        engine::Tweens::Rotate(GetTransform(), engine::Quaternion::LookRotation(look), TurnTime)
            .SetEase(engine::Ease::InOutSine);
    // Held as a Ref and looked up again on landing, because the archer may be gone by the time the
    // leap ends.
    engine::Ref<ArcherBlock> victim(block);
    moveTween =
        engine::Tweens::Jump(GetTransform(), target, LeapHeight, 1, LeapTime)
            .SetEase(engine::Ease::Linear)
            .SetUpdate(engine::TweenUpdate::Physics)
            .OnComplete([this, victim] {
                if (ArcherBlock* landed = victim.Get()) {
                    landed->DeadArcher();
                    if (otherDeadArcherCount != 0)
                        if (GameClassesReferences* registry = GameClassesReferences::Instance.Get();
                            registry && registry->ArcherAddController)
                            registry->ArcherAddController->OtherDeadArcherBlock(
                                *landed, otherDeadArcherCount);
                }
                // The enemy dies with its own attack, even if the archer was gone. The zero point
                // means no knock-back, and false tells the death listener that this was not a kill
                // by damage.
                Dead(engine::Vector3::Zero(), false);
            });
}

// moveTween holds first the walk and then the leap, so this pauses whichever is running;
// ReturnMove resumes it from the same place.
void EnemyBase::StopMove() {
    if (moveTween.IsActive())
        moveTween.Pause();
}

void EnemyBase::ReturnMove() {
    if (moveTween.IsActive())
        moveTween.Play();
}

void EnemyBase::TweenKill() {
    KillIfActive(scaleTween);
    KillIfActive(moveTween);
    KillIfActive(rotateTween);
    KillIfActive(jumpTween);
    // The repeating damage stops together with the tweens, so no further tick reaches an enemy
    // that is dead, disabled or reset.
    if (continuousDamageIDisposable)
        continuousDamageIDisposable.Dispose();
}

// Lets go of what the enemy gathered in its life: stuck arrows, broken pieces and the damage
// effect. It runs at the end of a death and again at the next reset, and a second run finds the
// lists and references already cleared.
void EnemyBase::CloseAction() {
    for (const engine::Ref<engine::Transform>& arrow : Arrows)
        if (arrow)
            arrow->SetParent(nullptr, true);
    Arrows.clear();
    for (const engine::Ref<engine::Rigidbody>& piece : ExplosionObjects)
        if (piece)
            piece->Owner().SetActive(false);
    if (engine::SceneObject* fx = continuousFx.Get()) {
        fx->SetActive(false);
        fx->GetTransform().SetParent(nullptr, true);
    }
    continuousFx.Reset();
}

void EnemyBase::CloseActionTimer() {
    closeTimer_.Dispose();
    closeTimer_ = Timers().After(
        CloseTime,
        [this] {
            CloseAction();
            Owner().SetActive(false);
        },
        &Owner());
}

void EnemyBase::OtherAction() {
    for (const engine::Ref<engine::MeshRenderer>& renderer : targetMeshRenderers)
        if (renderer)
            renderer->SetMaterial(grayMaterial);
    // A corpse stays visible for a while, and without its collider it no longer gets in the way of
    // hits.
    if (myCollider)
        myCollider->SetEnabled(false);
}

void EnemyBase::ArrowContact(engine::Transform& arrow, float arrowBaseDamage) {
    // Damage comes first, so a killing arrow is attached after Dead has run. It stays in the
    // corpse until the close timer calls CloseAction.
    Damage(arrowBaseDamage, engine::Vector3::Zero());
    Arrows.emplace_back(arrow);
    if (ArrowTargetParent) {
        arrow.SetParent(ArrowTargetParent.Get(), true);
        // Dividing by 1.5 keeps two thirds of the offset: an arrow 0.6 from the parent's origin
        // ends up 0.4 from it.
        arrow.SetLocalPosition(arrow.LocalPosition() / ArrowPullDivisor);
    }
    // One arrow is added per call, so removing one is enough to keep the limit. The list is in
    // order of arrival, which makes the front the oldest.
    if (Arrows.size() > MaxStuckArrows) {
        if (engine::Transform* oldest = Arrows.front().Get()) {
            oldest->SetParent(nullptr, true);
            oldest->Owner().SetActive(false);
        }
        Arrows.erase(Arrows.begin());
    }
}

// The single way to lose health, for arrows and for ticks of repeating damage alike, so
// appendDamage is added to every tick too. Dead and immortal enemies ignore it. With a bonus of
// -5, a hit of 3 takes 0 health.
void EnemyBase::Damage(float damageValue, engine::Vector3 targetExplosionPoint) {
    if (!Live || immortal)
        return;
    if (Managers::AudioManager* audio = audioManager.Get())
        audio->PlayAudio(Managers::Audio::AudioID::ShotEnemy);
    // A bonus below zero weakens a hit, but no hit heals.
    Health -= std::max(appendDamage + damageValue, 0.0f);
    if (Health <= 0.0f)
        Dead(targetExplosionPoint, true);
    // A killing hit shows the death instead.
    if (Live)
        if (HitFlash* flash = hitFlash.Get())
            flash->Flash();
    // Dead may have run just above. The squash then does nothing, which leaves the death shrink in
    // scaleTween alone, but the killing hit can still knock a piece off.
    DamageReactScaleAnim();
    DamageWithExplosionObject();
}

engine::Transform* EnemyBase::GetPreciseTarget() {
    return ArrowHitPoint.Get();
}

void EnemyBase::DamageReactScaleAnim() {
    if (!Live || !MeshParent)
        return;
    // Covers the growth at spawn as well as an earlier squash: hits in quick succession neither
    // restart nor stack the effect.
    if (scaleTween.IsActive())
        return;
    scaleTween =
        engine::Tweens::Scale(*MeshParent, engine::Vector3::One() * SquashScale, SquashHalfTime)
            .SetEase(engine::Ease::OutSine)
            .OnComplete([this] {
                // The way back is stored in scaleTween too, so the enemy counts as busy for the
                // whole squash of 0.2 seconds.
                if (MeshParent)
                    scaleTween =
                        engine::Tweens::Scale(*MeshParent, engine::Vector3::One(), SquashHalfTime)
                            .SetEase(engine::Ease::InSine);
            });
}

void EnemyBase::DamageWithExplosionObject() {
    if (ExplosionObjects.empty())
        return;
    // At most one piece breaks off per hit. With StartHealth 100 and ExplosionPercent 0.25, a hit
    // down to 40 passes both 75 and 50 but frees one piece; the next hit frees the second, since
    // 40 is below 50.
    if (Health >= StartHealth * targetExplosionPercent)
        return;
    targetExplosionPercent -= ExplosionPercent;
    if (explosionObjectCounter >= 0 &&
        static_cast<std::size_t>(explosionObjectCounter) < ExplosionObjects.size())
        if (engine::Rigidbody* piece =
                ExplosionObjects[static_cast<std::size_t>(explosionObjectCounter)].Get()) {
            // The piece is detached first so that it no longer follows the body, and made
            // non-kinematic so that physics carries the velocity and torque set next.
            piece->GetTransform().SetParent(nullptr, true);
            piece->SetKinematic(false);
            const int sideways = engine::Random::Shared().Range(-2, 2);
            piece->SetVelocity({static_cast<float>(sideways), 2.0f, -5.0f});
            piece->AddTorque({5.0f, 0.0f, 5.0f}, engine::ForceMode::Impulse);
        }
    // Counts up even when the piece is missing, so an empty entry uses up its threshold and does
    // not block the pieces after it.
    ++explosionObjectCounter;
}

void EnemyBase::ContinuousDamageAction(float damage, float damageWaitTime,
                                       std::int32_t damageRepeatCount,
                                       Managers::Pool::PoolID continuousFxPoolID) {
    // continuousStart is cleared only by ResetValue, so an enemy takes repeating damage once per
    // life and further calls do not stack.
    if (!Live || continuousStart)
        return;
    continuousStart = true;
    Managers::MainManager* main = Managers::MainManager::Instance();
    if (main && main->PoolingManager()) {
        engine::SceneObject* fx = main->PoolingManager()->GetParticleById(
            continuousFxPoolID, GetTransform().Position(), engine::Vector3::One(),
            engine::Vector3::Zero(), nullptr);
        continuousFx = fx;
        if (fx && continuousDamageFxTransformInfo) {
            // The effect is placed beside the marker, under the same parent and at the same local
            // position, not under the marker itself.
            fx->GetTransform().SetParent(continuousDamageFxTransformInfo->Parent(), true);
            fx->GetTransform().SetLocalPosition(continuousDamageFxTransformInfo->LocalPosition());
            fx->GetTransform().SetLocalEulerAngles(engine::Vector3::Zero());
            fx->GetTransform().SetLocalScale(engine::Vector3::One());
        }
    }
    continuousDamageIDisposable = Timers().Every(
        damageWaitTime, [this, damage] { Damage(damage, engine::Vector3::Zero()); },
        damageRepeatCount, &Owner());
}

void EnemyBase::Dead(engine::Vector3 targetExplosionPoint, bool moneyExplosion) {
    if (!Live)
        return;
    // Cleared before anything else, so damage that comes back during the steps below, such as from
    // a bomb's blast, cannot start a second death.
    Live = false;
    // Comes before DeadAnimation and ExplosionDead, which start the shrink and the knock-back in
    // tweens that this call would kill.
    TweenKill();
    OtherAction();
    CallEnemyDeadListener(moneyExplosion);
    DeadAnimation();
    CloseActionTimer();
    OtherEnemysDamage();
    // A zero vector stands for a death without a blast point, so those deaths skip the knock-back.
    if (targetExplosionPoint.SqrMagnitude() >= 1e-10f)
        ExplosionDead(targetExplosionPoint);
    DeadWithSkillAction();
}

void EnemyBase::ExplosionDead(engine::Vector3 targetExplosionPoint) {
    if (!MeshParent)
        return;
    const engine::Vector3 root = GetTransform().Position();
    // Points from the enemy to the blast, which is why it is subtracted below. An enemy at x = 2
    // with a blast at x = 5 gets direction 1 and is thrown to 2 - 5 = -3. A blast straight above
    // or below gives no direction, and the body stays at the root.
    engine::Vector3 away{targetExplosionPoint.x - root.x, 0.0f, targetExplosionPoint.z - root.z};
    away = away.Magnitude() > 1e-5f ? away.Normalized() : engine::Vector3::Zero();
    jumpTween = engine::Tweens::Move(*MeshParent, root - away * KnockBackDistance, KnockBackTime)
                    .SetEase(engine::Ease::OutSine);
}

void EnemyBase::DeadAnimation() {
    KillIfActive(scaleTween);
    if (engine::ParticleSystem* burst = deathBurst.Get()) {
        burst->Owner().SetActive(true);
        burst->Emit(deathBurstCount);
    }
    if (engine::VertexAnimator* animator = EnemyAnimator.Get()) {
        animator->Play(DieAnimationTrigger);
        animator->SetSpeed(1.0f);
        animator->Restart();
    }
    if (MeshParent)
        scaleTween = engine::Tweens::Scale(*MeshParent, engine::Vector3::Zero(), ShrinkTime)
                         .SetDelay(ShrinkDelay)
                         .SetEase(engine::Ease::InSine);
}

// Reports the death while the enemy is still at the place where it died. Without a listener the
// death goes uncounted, but the rest of Dead still runs.
void EnemyBase::CallEnemyDeadListener(bool moneyExplosion) {
    GameClassesReferences* registry = GameClassesReferences::Instance.Get();
    if (!registry || !registry->EnemyDeadListener) {
        engine::Log::Error("EnemyBase: the level has no EnemyDeadListener to count this death.");
        return;
    }
    registry->EnemyDeadListener->DeadEnemy(*this, GetTransform().Position(), moneyExplosion);
}

void EnemyBase::OtherEnemysDamage() {}

void EnemyBase::DeadWithSkillAction() {}

// Records where each piece sits at rest, for ResetExplosionObject to restore. It has to run while
// the pieces are still attached, or a thrown piece's place would become its rest pose. Missing
// pieces keep default values, so the indexes match ExplosionObjects.
void EnemyBase::GetExplosionObjectInfo() {
    if (ExplosionObjects.empty())
        return;
    const std::size_t count = ExplosionObjects.size();
    ExplosionObjectParentInfo.assign(count, engine::Ref<engine::Transform>());
    ExplosionObjectLocalPositionInfo.assign(count, engine::Vector3::Zero());
    ExplosionObjectLocalRotationInfo.assign(count, engine::Quaternion::Identity());
    ExplosionObjectLocalScaleInfo.assign(count, engine::Vector3::One());
    for (std::size_t i = 0; i < count; ++i) {
        engine::Rigidbody* piece = ExplosionObjects[i].Get();
        if (!piece)
            continue;
        const engine::Transform& placement = piece->GetTransform();
        ExplosionObjectParentInfo[i] = placement.Parent();
        ExplosionObjectLocalPositionInfo[i] = placement.LocalPosition();
        ExplosionObjectLocalRotationInfo[i] = placement.LocalRotation();
        ExplosionObjectLocalScaleInfo[i] = placement.LocalScale();
    }
}

void EnemyBase::ResetExplosionObject() {
    for (std::size_t i = 0; i < ExplosionObjects.size(); ++i) {
        engine::Rigidbody* piece = ExplosionObjects[i].Get();
        if (!piece)
            continue;
        // Takes the piece out of the physics simulation before it is put back, so that leftover
        // motion does not carry it off again.
        piece->SetKinematic(true);
        piece->Owner().SetActive(true);
        // A template without a captured rest pose keeps its pieces where they are.
        if (i >= ExplosionObjectParentInfo.size() || i >= ExplosionObjectLocalPositionInfo.size() ||
            i >= ExplosionObjectLocalRotationInfo.size() ||
            i >= ExplosionObjectLocalScaleInfo.size())
            continue;
        engine::Transform& placement = piece->GetTransform();
        // The parent comes first because the local values below are relative to it.
        placement.SetParent(ExplosionObjectParentInfo[i].Get(), true);
        placement.SetLocalPosition(ExplosionObjectLocalPositionInfo[i]);
        placement.SetLocalRotation(ExplosionObjectLocalRotationInfo[i]);
        placement.SetLocalScale(ExplosionObjectLocalScaleInfo[i]);
    }
}

} // namespace Kel::Bowline

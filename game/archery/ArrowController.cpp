/*
 * Drives one arrow through a flight: a shot resets it, turns it towards its goal and starts jump,
 * scale and tilt tweens that run side by side. The flight ends in EnemyContact on a hit, or in
 * ShotEnd when the jump completes; both switch the collider off and apply the carried skill. The
 * shots share StartFlight, which has to run before a new damage value is written, because its
 * reset restores the configured one. Deactivation resets the arrow once more for its next use.
 */
#include "game/archery/ArrowController.h"

#include "core/MainManager.h"
#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/timers/TimerManager.h"
#include "engine/tweens/Tweens.h"
#include "game/archery/ArrowTarget.h"
#include "game/skills/Skills.h"
#include "services/PoolingManager.h"

namespace Kel::Bowline {

namespace {

// Arrows look flat while they rise and point down as they fall.
constexpr engine::Vector3 TiltStart{0.0f, 90.0f, -30.0f};
constexpr engine::Vector3 TiltEnd{0.0f, 90.0f, 30.0f};
constexpr float GrowScale = 1.35f;
constexpr float GrowTime = 0.25f;
constexpr float LandedLifetime = 1.0f;
constexpr float ContactEffectScale = 1.5f;

void SetAllActive(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool active) {
    for (const auto& object : objects)
        if (object)
            object->SetActive(active);
}

} // namespace

void ArrowController::Shot(engine::Vector3 targetPosition, float shotMaxHeight, Skills* targetSkill,
                           float shotTimeAppend, float scaleAppend, float newDamage) {
    StartFlight(targetSkill, targetPosition);
    SetScale(scaleAppend);
    // With a shotMaxHeight of 3, a jumpTime of 1 and nothing appended, the hop is 4 high and lasts
    // 1 s.
    jumpTween = engine::Tweens::Jump(GetTransform(), targetPosition, shotMaxHeight + 1.0f, 1,
                                     jumpTime + shotTimeAppend)
                    .SetEase(engine::Ease::Linear)
                    .OnComplete([this] { ShotEnd(); });
    // Zero keeps the configured damage that StartFlight has just restored.
    if (newDamage != 0.0f)
        ArrowBaseDamage = newDamage;
}

void ArrowController::PreciseShot(engine::Transform& targetPositionTransform, float shotMaxHeight,
                                  Skills* targetSkill, float appendValue) {
    // A height of 3 with nothing appended gives a hop 4.35 high; appending 0.5 makes it 4.85 and
    // adds half a second.
    PreciseHop(targetPositionTransform, targetSkill, 0.0f, shotMaxHeight + 1.35f + appendValue,
               jumpTime + appendValue);
}

void ArrowController::PreciseShotWithTaret(engine::Transform& targetPositionTransform,
                                           float shotMaxHeight, float shotTime, Skills* targetSkill,
                                           float newDamage) {
    // The arrow grows to 1.35 + 0.25 = 1.6 here, and jumpTime has no part in the length of the
    // hop.
    PreciseHop(targetPositionTransform, targetSkill, 0.25f, shotMaxHeight, shotTime);
    if (newDamage != 0.0f)
        ArrowBaseDamage = newDamage;
}

void ArrowController::PreciseHop(engine::Transform& targetPositionTransform, Skills* targetSkill,
                                 float scaleAppend, float jumpPower, float duration) {
    StartFlight(targetSkill, targetPositionTransform.Position());
    SetScale(scaleAppend);
    // Riding in the enemy's space keeps the hop on the enemy while it walks.
    GetTransform().SetParent(targetPositionTransform.Parent(), true);
    // The end point is read once, in the parent's space that both transforms now share, so the
    // parent's movement carries the arrow and its goal alike.
    jumpTween = engine::Tweens::JumpLocal(GetTransform(), targetPositionTransform.LocalPosition(),
                                          jumpPower, 1, duration)
                    .SetEase(engine::Ease::Linear)
                    .SetUpdate(engine::TweenUpdate::Physics)
                    .OnComplete([this] { ShotEnd(); });
}

void ArrowController::StartFlight(Skills* targetSkill, engine::Vector3 facePoint) {
    // Set before the reset, which shows the decorations of the skill found here.
    skill = targetSkill;
    engine::Transform& transform = GetTransform();
    transform.SetParent(nullptr, true);
    ResetObject();
    const engine::Vector3 position = transform.Position();
    // Height is left out, so the arrow turns only about the vertical axis: from (1, 2, 0) to (1,
    // 0, 8) it faces (0, 0, 8).
    const engine::Vector3 facing{facePoint.x - position.x, 0.0f, facePoint.z - position.z};
    // Straight down onto the start there is no horizontal heading to face; keep the old one.
    if (facing.SqrMagnitude() > 1e-10f)
        transform.SetRotation(engine::Quaternion::LookRotation(facing));
    Tilt();
}

// Tilts the model child and not the arrow itself, so the heading set by StartFlight stays
// untouched. Without a model child the arrow flies untilted.
void ArrowController::Tilt() {
    if (!rotateTransform)
        return;
    rotateTransform->SetLocalEulerAngles(TiltStart);
    rotateTween = engine::Tweens::RotateLocalEuler(*rotateTransform, TiltEnd, jumpTime)
                      .SetUpdate(engine::TweenUpdate::Physics);
}

void ArrowController::SetScale(float appendValue) {
    scaleTween = engine::Tweens::Scale(GetTransform(), GrowScale + appendValue, GrowTime)
                     .SetEase(engine::Ease::OutSine);
}

void ArrowController::EnemyContact(ArrowTarget& enemyBase) {
    // If the manager, the pool or the effect's place is missing, only the effect is skipped; the
    // rest of the hit still runs.
    if (Managers::MainManager* main = Managers::MainManager::Instance();
        main && main->PoolingManager() && particleInfoTransform)
        main->PoolingManager()->GetParticleById(
            contactParticleFx, particleInfoTransform->Position(),
            engine::Vector3::One() * ContactEffectScale, engine::Vector3::Zero(), nullptr);
    SkillContact(&enemyBase);
    if (trailRenderer)
        trailRenderer->SetTime(0.0f);
    // Stops the hop where the arrow is; a jump left running would go on pulling it towards the old
    // end point.
    AllTweenKill();
    if (myCollider)
        myCollider->SetEnabled(false);
}

void ArrowController::ShotEnd() {
    // After a precise hop this takes the arrow out of the enemy's space, so it stays where it
    // landed while the enemy walks on.
    GetTransform().SetParent(nullptr, true);
    if (myCollider)
        myCollider->SetEnabled(false);
    // Only one landing countdown may run. When it fires, the deactivation leads to OnDisable,
    // which resets the arrow.
    landingTimer_.Dispose();
    landingTimer_ = engine::Runtime::Current().Timers().After(
        LandedLifetime, [this] { Owner().SetActive(false); }, &Owner());
    SkillContact(nullptr);
}

void ArrowController::SkillContact(ArrowTarget* enemy) {
    Skills* carried = skill.Get();
    if (!carried)
        return;
    // Lightning and bomb act on a place and so also work on landing; fire needs a body to burn and
    // does nothing when `enemy` is null.
    switch (carried->SkillType) {
    case Skill::LightningArrow:
        carried->SkillAction(GetTransform().Position());
        break;
    case Skill::BombArrow:
        carried->SkillAction(GetTransform().Position());
        SetAllActive(bombArrowOpenObjects, false);
        break;
    case Skill::FireArrow:
        if (enemy)
            carried->SkillAction(*enemy);
        break;
    }
}

void ArrowController::AllTweenKill() {
    scaleTween.Kill();
    jumpTween.Kill();
    rotateTween.Kill();
}

void ArrowController::ResetObject() {
    ResetObject(true);
}

void ArrowController::ResetObject(bool colliderOn) {
    // Captured once, at the first reset, which a shot runs before writing its own damage. After a
    // flight at 50, the next reset therefore goes back to the configured 33.
    if (startArrowBaseDamage == 0.0f)
        startArrowBaseDamage = ArrowBaseDamage;
    ArrowBaseDamage = startArrowBaseDamage;
    AllTweenKill();
    if (myCollider && colliderOn)
        myCollider->SetEnabled(true);
    if (trailRenderer)
        trailRenderer->SetTime(0.2f);
    // Hiding the three sets first keeps the decorations of an earlier skill from staying on.
    SetAllActive(bombArrowOpenObjects, false);
    SetAllActive(fireArrowOpenObjects, false);
    SetAllActive(lightningArrowOpenObjects, false);
    if (Skills* carried = skill.Get()) {
        switch (carried->SkillType) {
        case Skill::BombArrow:
            SetAllActive(bombArrowOpenObjects, true);
            break;
        case Skill::FireArrow:
            SetAllActive(fireArrowOpenObjects, true);
            break;
        case Skill::LightningArrow:
            SetAllActive(lightningArrowOpenObjects, true);
            break;
        }
    }
}

void ArrowController::OnDisable() {
    landingTimer_.Dispose();
    engine::Collider* collider = myCollider.Get();
    // The delayed path is needed only when the collider is off, the arrow is inactive and the
    // collider's object is still active. In the other cases a plain reset does everything at once.
    if (!collider || collider->Enabled() || Owner().ActiveInHierarchy() ||
        !collider->Owner().ActiveInHierarchy()) {
        ResetObject();
        return;
    }
    // The arrow is going out but the part that carries the collider has not yet: switched
    // on now, the collider would join the physics world only to leave it a moment later.
    // It is switched on once the whole arrow is out, ready for its next flight.
    ResetObject(false);
    // The callback holds a Ref, because the collider may be gone by the time it runs.
    engine::Runtime::Current().WhenHierarchyUnlocked(
        [held = engine::Ref<engine::Collider>(collider)] {
            if (engine::Collider* later = held.Get())
                later->SetEnabled(true);
        });
}

} // namespace Kel::Bowline

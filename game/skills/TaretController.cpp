/*
 * Runs the turret's cycle of search, turn and shot. The timer set by ResetAndUpdateTaret calls
 * FindEnemyAndShot, which stores the nearest live enemy in nearEnemy and turns the head, if there
 * is one. When the turn completes, Shoot checks that enemy again, picks another if needed and
 * launches an arrow at its hit point. Because search and shot can be a quarter second apart,
 * nearEnemy is only a candidate in between. Callbacks hold a Ref to the turret and look it up when
 * they run, since it may be gone by then.
 */
#include "game/skills/TaretController.h"

#include "core/MainManager.h"
#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/timers/TimerManager.h"
#include "engine/tweens/Easing.h"
#include "engine/tweens/Tweens.h"
#include "game/archery/ArrowController.h"
#include "game/archery/ArrowTarget.h"
#include "game/skills/BowShot.h"
#include "services/EffectSound.h"
#include "services/PoolingManager.h"

#include <algorithm>
#include <limits>

namespace Kel::Bowline {

namespace {

constexpr float PopSeconds = 0.25f;
constexpr float TurnSeconds = 0.25f;
constexpr float JumpHeight = 0.75f;
constexpr float FlightSeconds = 0.35f;
// End scales, not factors of the current one: a shot swells the head to 0.85 and settles it at
// 0.72.
constexpr float HeadPulse = 0.85f;
constexpr float HeadRest = 0.72f;
constexpr float LoadedArrowScale = 0.015f;

// A collider counts as a target while its enemy can still be hit: dead and attacking enemies
// switch theirs off, pooled ones are inactive.
ArrowTarget* LiveTarget(engine::Collider* collider) {
    if (!collider || !collider->IsActiveAndEnabled())
        return nullptr;
    return collider->Owner().GetComponentInParent<ArrowTarget>();
}

} // namespace

// A pooling manager set beforehand is kept; otherwise the main manager's is used, if there is one.
// The turret then scales to full size from whatever scale it starts with.
void TaretController::OnStart() {
    if (!poolingManager)
        if (Managers::MainManager* main = Managers::MainManager::Instance())
            poolingManager = main->PoolingManager();
    popTween_ = engine::Tweens::Scale(GetTransform(), engine::Vector3::One(), PopSeconds)
                    .SetLink(Owner(), engine::TweenLink::EndOnDisableOrDestroy);
}

// A wait of 0.3 becomes 0.5, while 1.2 stays as it is. The old timer is disposed first so that two
// intervals never run side by side.
void TaretController::ResetAndUpdateTaret(float newWaitTime) {
    shotWaitTime = std::clamp(newWaitTime, ShortestWait, LongestWait);
    timer.Dispose();
    const engine::Ref<TaretController> self = this;
    timer = engine::Runtime::Current().Timers().Every(
        shotWaitTime,
        [self] {
            if (TaretController* turret = self.Get())
                turret->FindEnemyAndShot();
        },
        -1, &Owner());
}

// The sphere is centred on the turret, but nearness is measured from the head when there is one.
// enemyColliders keeps everything the query found, including colliders passed over as not live,
// and minDistance stays at the largest float if none qualifies. With live enemies at 4, 2.5 and 3
// units the second is returned; on a tie the first one found wins.
engine::Collider* TaretController::NearestInRange() {
    const engine::Vector3 from = taretParent ? taretParent->Position() : GetTransform().Position();
    const std::vector<engine::Collider*> found = engine::Runtime::Current().Physics().OverlapSphere(
        GetTransform().Position(), targetRadius, enemyLayerMask);
    enemyColliders.assign(found.begin(), found.end());
    minDistance = std::numeric_limits<float>::max();
    engine::Collider* nearest = nullptr;
    for (engine::Collider* collider : found) {
        if (!LiveTarget(collider))
            continue;
        distance = engine::Vector3::Distance(from, collider->GetTransform().Position());
        if (distance < minDistance) {
            minDistance = distance;
            nearest = collider;
        }
    }
    return nearest;
}

void TaretController::FindEnemyAndShot() {
    engine::Collider* nearest = NearestInRange();
    if (!nearest)
        return;
    nearEnemy = &nearest->GetTransform();
    engine::Transform* head = taretParent.Get();
    if (!head) {
        Shoot();
        return;
    }
    // Height is dropped so that the head turns only about the vertical axis. An enemy straight
    // above or below leaves no direction to look along, and the head then keeps its rotation.
    const engine::Vector3 look{nearEnemy->Position().x - head->Position().x, 0.0f,
                               nearEnemy->Position().z - head->Position().z};
    turnTween_.Kill();
    const engine::Ref<TaretController> self = this;
    const engine::Quaternion facing =
        look.SqrMagnitude() > 1e-10f ? engine::Quaternion::LookRotation(look) : head->Rotation();
    // Tied to the turret: a level that ends mid-turn shoots nothing afterwards.
    turnTween_ = engine::Tweens::Rotate(*head, facing, TurnSeconds)
                     .SetEase(engine::Ease::InOutSine)
                     .SetLink(Owner(), engine::TweenLink::EndOnDisableOrDestroy)
                     .OnComplete([self] {
                         if (TaretController* turret = self.Get())
                             turret->Shoot();
                     });
}

void TaretController::Shoot() {
    // The enemy chosen a quarter second ago may have died or gone back to its pool since.
    engine::Collider* target = nullptr;
    if (engine::Transform* chosen = nearEnemy.Get())
        target = chosen->Owner().GetComponent<engine::Collider>();
    // LiveTarget accepts null, so an enemy that has vanished falls through to the new search. Its
    // replacement is shot at straight away, without a second turn.
    ArrowTarget* enemy = LiveTarget(target);
    if (!enemy) {
        target = NearestInRange();
        enemy = LiveTarget(target);
    }
    if (!enemy) {
        nearEnemy = nullptr;
        return;
    }
    nearEnemy = &target->GetTransform();
    engine::Transform* hitPoint = enemy->GetPreciseTarget();
    ENGINE_REQUIRE(hitPoint, "TaretController: the enemy '" + enemy->Owner().Name() +
                                 "' has no ArrowHitPoint");
    Shoot(*hitPoint);
}

void TaretController::Shoot(engine::Transform& hitPoint) {
    // The animation starts before an arrow is requested, so it plays even when none is available;
    // the sound needs an arrow.
    ShotAnim();
    const engine::Vector3 start =
        arrowTargetTransform ? arrowTargetTransform->Position() : GetTransform().Position();
    ArrowController* shot = BowShot::TakeArrow(poolingManager.Get(), start, "TaretController");
    if (!shot)
        return;
    shot->GetTransform().SetParent(nullptr, true);
    shot->GetTransform().SetPosition(start);
    arrow = shot;
    shot->PreciseShotWithTaret(hitPoint, JumpHeight, FlightSeconds, nullptr, arrowDamage);
    if (Managers::Pool::EffectSound* sound = shotSound.Get())
        sound->Play();
}

void TaretController::ShotAnim() {
    engine::SceneObject& owner = Owner();
    const auto link = engine::TweenLink::EndOnDisableOrDestroy;
    if (engine::SkinnedMeshRenderer* bow = targetSkinnedMeshRenderer.Get())
        BowShot::Draw(*bow, *this, drawTween_);
    if (engine::Transform* head = taretParent.Get()) {
        // The second half of the pulse starts only when the first completes, so the head is held
        // by Ref and checked again then.
        const engine::Ref<engine::Transform> target = head;
        pulseTween_.Kill();
        pulseTween_ =
            engine::Tweens::Scale(*head, HeadPulse, 0.1f)
                .SetEase(engine::Ease::OutSine)
                .SetLink(owner, link)
                .OnComplete([target] {
                    if (target)
                        engine::Tweens::Scale(*target, HeadRest, 0.1f)
                            .SetEase(engine::Ease::InSine)
                            .SetLink(target->Owner(), engine::TweenLink::EndOnDisableOrDestroy);
                });
    }
    // Seen from the shot, the loaded arrow has shrunk away by 0.1 s, stays hidden until 0.55 s and
    // is back at its size by 0.75 s.
    if (engine::Transform* loaded = arrowTargetTransform.Get()) {
        const engine::Ref<engine::Transform> target = loaded;
        loadTween_.Kill();
        loadTween_ =
            engine::Tweens::Scale(*loaded, 0.0f, 0.1f)
                .SetEase(engine::Ease::OutSine)
                .SetLink(owner, link)
                .OnComplete([target] {
                    if (target)
                        engine::Tweens::Scale(*target, LoadedArrowScale, 0.2f)
                            .SetDelay(0.45f)
                            .SetEase(engine::Ease::InSine)
                            .SetLink(target->Owner(), engine::TweenLink::EndOnDisableOrDestroy);
                });
    }
}

} // namespace Kel::Bowline

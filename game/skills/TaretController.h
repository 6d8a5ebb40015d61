#pragma once

#include "engine/core/Ref.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/Component.h"
#include "engine/timers/Subscription.h"
#include "engine/tweens/Tween.h"

#include <vector>

namespace engine {
class Collider;
class SkinnedMeshRenderer;
class Transform;
} // namespace engine
namespace Kel::Managers {
class PoolingManager;
}
namespace Kel::Managers::Pool {
class EffectSound;
}

namespace Kel::Bowline {

class ArrowController;

/// A bow turret on the field: once per shotWaitTime it looks for the nearest enemy within
/// targetRadius, turns to it in 0.25 s and shoots an aimed arrow at its hit point. Inactive
/// until the turret skill is taken; its timer and tweens end with its object.
class TaretController : public engine::Component {
public:
    static constexpr float ShortestWait = 0.5f;
    static constexpr float LongestWait = 5.0f;

    /// The interval in use, within 0.5 to 5 s once set.
    float shotWaitTime = 2.0f;
    engine::LayerMask enemyLayerMask;
    /// Range around the turret's position, world units.
    float targetRadius = 5.0f;
    /// The head that turns and pulses.
    engine::Ref<engine::Transform> taretParent;
    /// The arrow shown loaded; shots start from its position.
    engine::Ref<engine::Transform> arrowTargetTransform;
    /// The bow; blend shape 0 is its draw.
    engine::Ref<engine::SkinnedMeshRenderer> targetSkinnedMeshRenderer;
    float arrowDamage = 2.0f;
    engine::Ref<Managers::PoolingManager> poolingManager;
    std::vector<engine::Ref<engine::Collider>> enemyColliders;
    /// The chosen target's collider.
    engine::Ref<engine::Transform> nearEnemy;
    float distance = 0.0f;
    float minDistance = 0.0f;
    /// The arrow fired last.
    engine::Ref<ArrowController> arrow;
    engine::Subscription timer;
    /// Played at every shot.
    engine::Ref<Managers::Pool::EffectSound> shotSound;

    /// (Re)starts the shot interval with `newWaitTime` clamped to 0.5..5 s; the first search
    /// comes one full period later.
    void ResetAndUpdateTaret(float newWaitTime);
    /// One search and, if an enemy is in range, the turn and the shot.
    void FindEnemyAndShot();
    /// The firing pulse of the bow, the head and the loaded arrow.
    void ShotAnim();

    /// The running turn towards the target, if any.
    const engine::Tween& TurnTween() const { return turnTween_; }

protected:
    void OnStart() override;

private:
    /// The nearest live enemy collider in range, measured from the head; null when none.
    engine::Collider* NearestInRange();
    /// The turn has ended: shoots the chosen enemy if it still lives, else the nearest live
    /// one, else nothing.
    void Shoot();
    void Shoot(engine::Transform& hitPoint);

    engine::Tween turnTween_;
    engine::Tween popTween_;
    engine::Tween drawTween_;
    engine::Tween pulseTween_;
    engine::Tween loadTween_;
};

} // namespace Kel::Bowline

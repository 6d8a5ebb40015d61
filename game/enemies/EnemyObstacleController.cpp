/*
 * Passes each contact with a tagged enemy on to that enemy's Damage, then asks the pools for an
 * effect at the collider that touched.
 */
#include "game/enemies/EnemyObstacleController.h"

#include "core/MainManager.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/enemies/EnemyBase.h"
#include "services/PoolingManager.h"

namespace Kel::Bowline {

void EnemyObstacleController::OnStart() {
    poolingManager = Managers::MainManager::Instance()->PoolingManager();
}

void EnemyObstacleController::OnTriggerContact(engine::Collider& other) {
    if (!other.Owner().CompareTag("Enemy"))
        return;
    // The tagged collider may sit on a child object, so the search goes up through its parents.
    EnemyBase* enemy = other.Owner().GetComponentInParent<EnemyBase>();
    ENGINE_REQUIRE(enemy, "EnemyObstacleController: '" + other.Owner().Name() +
                              "' is tagged Enemy but belongs to no enemy");
    // The hazard's position is where a kill knocks the body away from.
    enemy->Damage(damage, GetTransform().Position());
    // Shown for each tagged contact, even when the enemy ignores the hit because it is dead or
    // attacking.
    ParticleOpen(other.GetTransform().Position());
}

void EnemyObstacleController::ParticleOpen(engine::Vector3 targetPosition) {
    ENGINE_REQUIRE(poolingManager, "EnemyObstacleController.ParticleOpen: there are no pools");
    poolingManager->GetParticleById(contactFx, targetPosition, {1.0f, 1.0f, 1.0f},
                                    {-90.0f, 0.0f, 0.0f}, nullptr);
}

} // namespace Kel::Bowline

/*
 * Carries out an area strike at a point: a pooled explosion effect, a camera shake, then damage to
 * the enemy above each collider that a sphere query finds. The query's result is copied in full
 * before the first hit, because a hit can change the world. A missing pool costs only the effect;
 * the damage is still dealt.
 */
#include "game/enemies/SkillSpecificCallController.h"

#include "core/MainManager.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "game/enemies/EnemyBase.h"
#include "presentation/ChaseCam.h"
#include "services/PoolingManager.h"

#include <vector>

namespace Kel::Bowline {

namespace {
constexpr float BombExplosionScale = 2.6f;
}

void SkillSpecificCallController::OnStart() {
    if (Managers::MainManager* main = Managers::MainManager::Instance())
        poolingManager = main->PoolingManager();
}

void SkillSpecificCallController::BombExplosionWithSpecificCall(engine::Vector3 skillTargetPosition,
                                                                float targetRadius, float damage) {
    // Covers a strike called before OnStart has run, or one after a start at which there was no
    // main manager.
    if (!poolingManager)
        if (Managers::MainManager* main = Managers::MainManager::Instance())
            poolingManager = main->PoolingManager();
    if (Managers::PoolingManager* pools = poolingManager.Get())
        pools->GetParticleById(Managers::Pool::PoolID::BombExplosion, skillTargetPosition,
                               engine::Vector3::One() * BombExplosionScale, engine::Vector3::Zero(),
                               nullptr);
    Utility::ChaseCam::ShakeCameras();
    // Held as handles: a chained blast runs inside this loop and changes the world.
    std::vector<engine::Ref<engine::Collider>> found;
    for (engine::Collider* collider : engine::Runtime::Current().Physics().OverlapSphere(
             skillTargetPosition, targetRadius, enemyLayerMask))
        found.emplace_back(collider);
    for (const engine::Ref<engine::Collider>& collider : found) {
        // An earlier hit in this loop can destroy a collider found at the start; its handle then
        // tests false.
        if (!collider)
            continue;
        // The collider may sit on a child of the enemy's object, so the search goes up through the
        // parents.
        EnemyBase* enemy = collider->Owner().GetComponentInParent<EnemyBase>();
        if (!enemy) {
            engine::Log::Error("SkillSpecificCallController: a collider on the enemy layers has no "
                               "enemy: " +
                               collider->Owner().Name());
            continue;
        }
        // The centre of the strike goes along with the damage, so that a killed enemy can be
        // thrown away from it.
        enemy->Damage(damage, skillTargetPosition);
    }
}

} // namespace Kel::Bowline

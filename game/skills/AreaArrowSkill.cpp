/*
 * Strikes an area for an elemental arrow: shows the contact effect at the size the subclass gives,
 * then damages the target above each collider found in the sphere. The info methods turn the
 * damage and its next raise into card text, and SkillUpdate applies that raise.
 */
#include "game/skills/AreaArrowSkill.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "game/archery/ArrowTarget.h"
#include "services/PoolingManager.h"

#include <vector>

namespace Kel::Bowline {

void AreaArrowSkill::SkillAction(engine::Vector3 targetPosition) {
    if (Managers::PoolingManager* pools = Pools())
        pools->GetParticleById(ContactFxPoolID, targetPosition,
                               engine::Vector3::One() * EffectScale(), engine::Vector3::Zero(),
                               nullptr);
    // Held as handles: a bomb enemy killed here blows up inside this loop and changes the
    // world under it.
    const std::vector<engine::Collider*> hits = engine::Runtime::Current().Physics().OverlapSphere(
        targetPosition, targetRadius, targetLayerMask);
    std::vector<engine::Ref<engine::Collider>> found(hits.begin(), hits.end());
    for (const engine::Ref<engine::Collider>& collider : found) {
        // A chained explosion may have destroyed this collider since the query.
        if (!collider)
            continue;
        ArrowTarget* enemy = collider->Owner().GetComponentInParent<ArrowTarget>();
        if (!enemy) {
            engine::Log::Error(Name + ": a collider on the enemy layers has no enemy: " +
                               collider->Owner().Name());
            continue;
        }
        // Runs once per collider, not per enemy: at 150 damage, a target with two colliders in the
        // sphere gets two calls of 150.
        enemy->Damage(damage, targetPosition);
    }
}

std::string AreaArrowSkill::GetInfo1() {
    return Info1 + "(" + Number(damage) + ")";
}

std::string AreaArrowSkill::GetInfo1UpdateValue() {
    return "+" + Number(NextUpdate1());
}

void AreaArrowSkill::SkillUpdate() {
    // The level goes up last, so both raises are read at the same SkillLevel at which
    // GetInfo1UpdateValue gave its text.
    damage += NextUpdate1();
    targetRadius += NextUpdate2();
    ++SkillLevel;
}

} // namespace Kel::Bowline

/*
 * Gives the enemy its bomb through two hooks of EnemyBase: ResetValue shows it and lights the fuse
 * for a new life, and Dead sets it off as its last step.
 */
#include "game/enemies/BombEnemy.h"

#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/archery/GameClassesReferences.h"
#include "game/enemies/SkillSpecificCallController.h"

namespace Kel::Bowline {

void BombEnemy::ResetExplosionObject() {
    if (bombTransform)
        bombTransform->Owner().SetActive(true);
    if (fireParticle)
        fireParticle->Play();
}

void BombEnemy::DeadWithSkillAction() {
    // Live is already false here, so a blast that reaches this enemy as well is ignored by Damage.
    GameClassesReferences* registry = GameClassesReferences::Instance.Get();
    if (registry && registry->SkillSpecificCallController)
        registry->SkillSpecificCallController->BombExplosionWithSpecificCall(
            GetTransform().Position(), targetRadius, targetExplosionDamageOtherEnemy);
    else
        engine::Log::Error("BombEnemy: the level has no SkillSpecificCallController to set off "
                           "the bomb.");
    if (bombTransform)
        bombTransform->Owner().SetActive(false);
}

} // namespace Kel::Bowline

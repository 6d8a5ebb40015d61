/*
 * Turns the arrow's trigger contact with an "Enemy" collider into a hit: it looks up the
 * ArrowTarget on that collider's object or above it, then lets both sides react.
 */
#include "game/archery/ArrowContactController.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "game/archery/ArrowController.h"
#include "game/archery/ArrowTarget.h"

namespace Kel::Bowline {

void ArrowContactController::OnTriggerContact(engine::Collider& other) {
    if (!other.Owner().CompareTag("Enemy"))
        return;
    ArrowController* arrow = myArrowControl.Get();
    ENGINE_REQUIRE(arrow, "ArrowContactController on '" + Owner().Name() + "' has no arrow");
    ArrowTarget* enemyBase = other.Owner().GetComponentInParent<ArrowTarget>();
    ENGINE_REQUIRE(enemyBase, "collider '" + other.Owner().Name() +
                                  "' is tagged Enemy but belongs to no enemy");
    // The enemy takes the damage first, so the skill that EnemyContact applies meets an enemy
    // already hit.
    enemyBase->ArrowContact(arrow->GetTransform(), arrow->ArrowBaseDamage);
    arrow->EnemyContact(*enemyBase);
}

} // namespace Kel::Bowline

/*
 * Passes the pool's return hook on to the enemy's CloseAction, and does nothing when no enemy is
 * set.
 */
#include "game/enemies/SpecialGoToPool.h"

#include "game/enemies/EnemyBase.h"

namespace Kel::Bowline {

void SpecialGoToPool::SpecialGoToPoolAction() {
    if (EnemyBase* enemy = enemyBase.Get())
        enemy->CloseAction();
}

} // namespace Kel::Bowline

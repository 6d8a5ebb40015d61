#pragma once

#include "engine/core/Ref.h"
#include "services/PoolReturnHook.h"

namespace Kel::Bowline {

class EnemyBase;

/// On a pooled enemy: on its way back to the pool the enemy lets go of stuck arrows, its
/// pieces and its burning effect, so it waits clean.
class SpecialGoToPool : public Managers::Pool::PoolReturnHook {
public:
    engine::Ref<EnemyBase> enemyBase;

    /// Closes the enemy, if one is set.
    void SpecialGoToPoolAction() override;
};

} // namespace Kel::Bowline

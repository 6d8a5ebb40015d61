#pragma once

#include "engine/core/Ref.h"
#include "game/enemies/EnemyBase.h"

namespace engine {
class ParticleSystem;
class Transform;
} // namespace engine

namespace Kel::Bowline {

/// An enemy carrying a lit bomb: on every death, also after its attack, the bomb blows up
/// and hurts the enemies around it.
class BombEnemy : public EnemyBase {
public:
    /// The bomb it carries; shown while it lives.
    engine::Ref<engine::Transform> bombTransform;
    /// Radius of the death explosion, world units.
    float targetRadius = 3.0f;
    /// Damage the death explosion deals to each enemy it reaches.
    float targetExplosionDamageOtherEnemy = 200.0f;
    /// The burning fuse, played while it lives.
    engine::Ref<engine::ParticleSystem> fireParticle;

    /// Shows the bomb and lights the fuse; the pieces are not restored.
    void ResetExplosionObject() override;
    /// Sets off the bomb at the enemy's position, then hides it.
    void DeadWithSkillAction() override;
};

} // namespace Kel::Bowline

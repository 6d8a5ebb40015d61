#pragma once

#include "services/PoolID.h"

#include <array>
#include <cstdint>

namespace content {

/// The enemy kinds of the pools, in PoolID order; each has a figure of its own.
inline constexpr std::array<Kel::Managers::Pool::PoolID, 6> EnemyKinds = {
    Kel::Managers::Pool::PoolID::EnemyLevel1,
    Kel::Managers::Pool::PoolID::EnemyLevel2,
    Kel::Managers::Pool::PoolID::EnemySwordLevel3,
    Kel::Managers::Pool::PoolID::EnemyBombLevel5,
    Kel::Managers::Pool::PoolID::EnemySpearShieldLevel4,
    Kel::Managers::Pool::PoolID::EnemyGiantLevel6};

/// The one enemy kind that carries a bomb, which blows up when it dies.
inline constexpr Kel::Managers::Pool::PoolID BombEnemyKind =
    Kel::Managers::Pool::PoolID::EnemyBombLevel5;

/// The authored numbers of one enemy kind, as assets/enemies.json gives them.
struct EnemyData {
    Kel::Managers::Pool::PoolID kind = Kel::Managers::Pool::PoolID::EnemyLevel1;
    float startHealth = 100.0f;
    /// World units per second.
    float speed = 1.0f;
    /// Playback rate of the run animation.
    float runSpeed = 1.0f;
    std::int32_t moneyValue = 1;
    float exp = 1.0f;
    /// Uniform scale of the whole enemy.
    float startScale = 1.0f;
    /// Fraction of startHealth lost per piece that flies off.
    float explosionPercent = 0.3f;
    /// Further archer blocks next to the victim that its attack also kills.
    std::int32_t otherDeadArcherCount = 0;
    /// The bomb of BombEnemyKind: blast radius in world units and damage to each enemy in it.
    float bombRadius = 0.0f;
    float bombDamage = 0.0f;
};

} // namespace content

#pragma once

#include "content/AssetSources.h"
#include "content/EnemyData.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
}
namespace Kel::Bowline {
class EnemyBase;
}

namespace content {

/// The physics layer of every enemy's hit collider; the archers' target box and the area
/// strikes look for enemies on it. Nothing else of an enemy lies on it.
inline constexpr int EnemyLayer = 8;

/// The names of the animations every enemy figure carries.
inline constexpr const char* EnemyRunClip = "EnemyRun";
inline constexpr const char* EnemyAttackClip = "EnemyAttack";
inline constexpr const char* EnemySpawnClip = "EnemySpawn";
inline constexpr const char* EnemyDieClip = "EnemyDie";

/// One template per enemy kind, named after its PoolID member ("EnemyLevel1", ...): a small
/// low-poly soldier of the kind's colour and weapon on an enemy of the kind's class (the bomb
/// carrier a BombEnemy, the giant a GiantEnemy, the others LowEnemy), with its numbers from
/// `enemies`, its run, attack, appear and death animations, a trigger collider tagged "Enemy"
/// on EnemyLayer, and the pieces (weapon, helmet, shield, pads) that fly off as it is hurt.
/// Copies start inactive, for the pools. `enemies` holds one entry per kind of EnemyKinds.
/// Every kind flashes near white when hit and bursts in its own colour when it dies
/// (AddHurtLooks).
void AddEnemyTemplates(AssetSources& sources, const std::vector<EnemyData>& enemies);

/// What a player reads of an enemy's hurt: a HitFlash showing `flash` on its renderers at
/// every hit it survives, and a burst of bits of its living colour (its orjMaterial) from
/// the chest when it dies, on a child "DeathBurst" kept off until then.
void AddHurtLooks(Kel::Bowline::EnemyBase& enemy, std::shared_ptr<engine::Material> flash);

} // namespace content

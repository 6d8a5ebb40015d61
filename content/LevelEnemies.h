#pragma once

namespace engine {
class SceneObject;
}
namespace Kel::Bowline {
class EnemySpawnManager;
}

namespace content {

struct LevelData;

/// Builds the enemies' side of a level under `root`: the spawner with the level's spawn areas
/// (and their markers on the field) and its enemies' numbers, the attack line the enemies walk to
/// and the point behind it they are handed on, and the hazards on the lanes.
Kel::Bowline::EnemySpawnManager* BuildLevelEnemies(engine::SceneObject& root,
                                                   const LevelData& level);

} // namespace content

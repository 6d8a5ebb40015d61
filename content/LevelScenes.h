#pragma once

#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

#include <memory>
#include <string>
#include <vector>

namespace Kel::Managers {
class LevelManager;
}

namespace content {

struct LevelData;
struct UpgradeData;

/// Path under which "LevelLoaderScene" is registered.
inline constexpr const char* LevelLoaderScenePath = "scenes/LevelLoaderScene.scene";

/// Makes `root` a bare level, with nothing to play: a LevelController choosing among
/// `variantCount` inactive variant children ("Variant 1", ...), each carrying a LevelInfo.
void BuildLevel(engine::SceneObject& root, int variantCount = 1);
/// A level template: a root with a LevelTemplate, built as BuildLevel builds a level.
std::shared_ptr<const engine::ObjectTemplate> MakeLevelTemplate(std::string name,
                                                                int variantCount = 1);

/// Registers a level scene at `path` whose one root (named after the scene) is a level of
/// `variantCount` variants; an asynchronous load of it takes `loadFrames` frames.
void RegisterLevelScene(engine::SceneManager& scenes, std::string path, int loadFrames = 1,
                        int variantCount = 1);
/// Makes `root` a playable level built from its authored data: the level controller with the
/// variants and their waves; the class registry with every controller it lists; the shot
/// calculator, the elemental arrow state and the area strikes; the aiming (see
/// BuildLevelAiming); the archer controller with the level's tiles, at the bottom of the
/// screen; the spawner with its areas and the hazards (see BuildLevelEnemies); the kill
/// tracker; the level-up controller with the level's thresholds; the run bonuses of
/// `upgrades`, which open the stored number of archers on the first frame; and, when the
/// level has them, its title and its chapter's look.
void BuildPlayableLevel(engine::SceneObject& root, const LevelData& level,
                        const UpgradeData& upgrades);

/// Registers "LevelLoaderScene": one object with a LevelLoader that runs `levelManager`.
void RegisterLevelLoaderScene(engine::SceneManager& scenes,
                              std::shared_ptr<Kel::Managers::LevelManager> levelManager);
/// Registers what the level manager needs: "LevelLoaderScene", then each level scene and
/// the template host scene that no one has registered yet (the host scene empty). The level
/// scenes are bare levels.
void RegisterLevelScenes(engine::SceneManager& scenes,
                         std::shared_ptr<Kel::Managers::LevelManager> levelManager);
/// As above, but each level scene is a playable level built from `levels`, the entry whose
/// scene is the level's path (see LoadLevelData). A level scene without an entry is a bare
/// level, and that is logged as an error when it loads. Every level's run bonuses take
/// effect from `upgrades`.
void RegisterLevelScenes(engine::SceneManager& scenes,
                         std::shared_ptr<Kel::Managers::LevelManager> levelManager,
                         std::vector<LevelData> levels, UpgradeData upgrades);

} // namespace content

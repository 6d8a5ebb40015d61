#pragma once

#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

#include <memory>
#include <string>

namespace Kel::Managers {
class LevelManager;
}

namespace content {

/// Path under which "LevelLoaderScene" is registered.
inline constexpr const char* LevelLoaderScenePath = "scenes/LevelLoaderScene.scene";

/// Makes `root` a level: a LevelController choosing among `variantCount` inactive variant
/// children ("Variant 1", ...), each carrying a LevelInfo.
void BuildLevel(engine::SceneObject& root, int variantCount = 1);
/// A level template: a root with a LevelTemplate, built as BuildLevel builds a level.
std::shared_ptr<const engine::ObjectTemplate> MakeLevelTemplate(std::string name,
                                                                int variantCount = 1);

/// Registers a level scene at `path` whose one root (named after the scene) is a level of
/// `variantCount` variants; an asynchronous load of it takes `loadFrames` frames.
void RegisterLevelScene(engine::SceneManager& scenes, std::string path, int loadFrames = 1,
                        int variantCount = 1);
/// Registers "LevelLoaderScene": one object with a LevelLoader that runs `levelManager`.
void RegisterLevelLoaderScene(engine::SceneManager& scenes,
                              std::shared_ptr<Kel::Managers::LevelManager> levelManager);
/// Registers what the level manager needs: "LevelLoaderScene", then each level scene and
/// the template host scene that no one has registered yet (the host scene empty).
void RegisterLevelScenes(engine::SceneManager& scenes,
                         std::shared_ptr<Kel::Managers::LevelManager> levelManager);

} // namespace content

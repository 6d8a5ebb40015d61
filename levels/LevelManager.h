#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/ObjectTemplate.h"
#include "levels/LevelList.h"
#include "levels/LevelTypes.h"
#include "levels/SceneReference.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Kel::Managers::Scene {
class LevelLoader;
}

namespace Kel::Managers {

/// The level settings (assets/level_manager.json) and the level choice: reads the stored
/// progress, picks the current level, unloads the previous one and loads the new one beside
/// the manager scene, then announces it with LevelLoaded. Held by the level loader.
class LevelManager {
public:
    LevelTypes levelType = LevelTypes::None;
    /// The levels when `levelType` is Template.
    std::vector<std::shared_ptr<const engine::ObjectTemplate>> levelTemplates;
    /// The host scene a template level is placed into.
    Utility::SceneReference templateLevelScene;
    /// The manager scene; kept for reference, nothing reads it.
    Utility::SceneReference managerScene;
    /// The level scenes when `levelType` is Scene.
    std::vector<Utility::SceneReference> scenes;
    /// Passed on as LevelLoadedArgs.useManagerSceneLightSettings.
    bool useManagerSceneLightingSettings = false;
    /// Passed on as LevelLoadedArgs.shuffle: the loop is played in a random order.
    bool isRandomAfterFinish = false;
    /// Passed on as LevelLoadedArgs.tutorialLevelCount: the first level of the loop.
    std::int32_t loopStartIndex = 0;
    /// "Level" as read by the last Initialize().
    std::int32_t levelId = 0;
    /// The play order.
    Scene::LevelList levelList;
    /// The loader found by the last LoadLevel().
    engine::Ref<Scene::LevelLoader> levelLoader;

    LevelTypes LevelType() const { return levelType; }
    std::int32_t LevelId() const { return levelId; }
    /// Number of level scenes (Scene) or templates (Template); 0 for None.
    int LevelCount() const;

    /// Reads "Level" and "LevelList" (creating or renewing the play order as needed), then
    /// LoadLevel(). A stored play order that cannot be read is logged and created anew; a
    /// negative "Level" becomes 0 and entries naming no level leave the order, each repair
    /// with one line in the log.
    void Initialize();
    /// Unloads the previous level and starts loading the current one on the level loader,
    /// together with the loader's one-second removal.
    void LoadLevel();
    /// Resets the play order to every level in authored order and stores it as "LevelList".
    void CreateLevelList();
    /// The level index for the stored level number: entry `levelId` mod the list's length,
    /// taken mod `levelCount`. Both counts must be positive.
    static int ChooseLevelIndex(std::int64_t levelId, const Scene::LevelList& list, int levelCount);
    /// The scene name of a path: the part after the last "/", cut before its last ".".
    static std::string NameFromPath(std::string_view buildPath);

private:
    /// Takes the entries that name no level out of the play order and stores it again;
    /// `stored` is the text it was read from, for the log.
    void DropMissingLevels(const std::string& stored);
    void SceneLevelLoaded();
    void TemplateLevelLoaded();
    void RaiseLevelLoaded(bool sceneMode);
};

} // namespace Kel::Managers

/*
 * Reads the level settings from JSON into a LevelManager, checking them on the way.
 * LoadLevelManager reads the level type first, because the type decides which of the lists must be
 * present and hold a level; the other list is read only if the file has it. The loop start comes
 * last, since its range depends on the lists.
 */
#include "content/LevelManagerLoader.h"

#include "content/LevelScenes.h"
#include "content/NamedAssets.h"
#include "engine/scene/SceneManager.h"

#include <string_view>

namespace content {

namespace {

using Kel::Managers::LevelTypes;
using Kel::Utility::SceneReference;

// A level scene is found by its name, the file name without its extension, so the file
// name must have one.
SceneReference ReadScenePath(const DataReader& value) {
    const std::string path = value.Name();
    const std::size_t slash = path.rfind('/');
    const std::string_view file =
        std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
    const std::size_t dot = file.rfind('.');
    // The dot is looked for after the last slash, so one in a folder name does not count.
    // "levels/Level 1.scene" leaves "Level 1.scene" with its dot at 7 and passes; "levels/.scene"
    // has it at 0, an empty name, and fails.
    if (dot == std::string_view::npos || dot == 0)
        value.Fail("a scene path whose file name has a name and an extension, such as "
                   "\"levels/Level 1.scene\"");
    return SceneReference{path};
}

std::vector<DataReader> ReadLevels(const DataReader& list) {
    std::vector<DataReader> items = list.Array();
    // Every level choice divides by the number of levels.
    if (items.empty())
        list.Fail("a list of at least one level");
    return items;
}

} // namespace

std::shared_ptr<Kel::Managers::LevelManager>
LoadLevelManager(const DataReader& data, const LevelTemplateSource& templates) {
    auto manager = std::make_shared<Kel::Managers::LevelManager>();
    const DataReader type = data["levelType"];
    // The cast relies on the names standing in the order of the LevelTypes values; a new type must
    // be added at the same place in both.
    manager->levelType = static_cast<LevelTypes>(type.Choice({"None", "Scene", "Template"}));
    if (manager->levelType == LevelTypes::None)
        type.Fail("\"Scene\" or \"Template\" (a game needs levels)");

    if (manager->levelType == LevelTypes::Scene || data.Has("scenes")) {
        const DataReader list = data["scenes"];
        for (const DataReader& item :
             manager->levelType == LevelTypes::Scene ? ReadLevels(list) : list.Array())
            manager->scenes.push_back(ReadScenePath(item));
    }
    if (manager->levelType == LevelTypes::Template || data.Has("levelTemplates")) {
        const DataReader list = data["levelTemplates"];
        // An empty `templates` falls back to MakeLevelTemplate with its default variant count.
        const NamedAssets<std::shared_ptr<const engine::ObjectTemplate>> named(
            "level template", templates ? templates : [](const std::string& name) {
                return MakeLevelTemplate(name);
            });
        for (const DataReader& item :
             manager->levelType == LevelTypes::Template ? ReadLevels(list) : list.Array())
            manager->levelTemplates.push_back(named.Find(item));
    }
    // Template levels need a scene to host them, so the field may be left out only for scene
    // levels.
    if (manager->levelType == LevelTypes::Template || data.Has("templateLevelScene"))
        manager->templateLevelScene = ReadScenePath(data["templateLevelScene"]);
    if (auto managerScene = data.Optional("managerScene"))
        manager->managerScene = ReadScenePath(*managerScene);

    manager->useManagerSceneLightingSettings = data["useManagerSceneLightingSettings"].Bool();
    // Both lists must be filled before the loop start is read: its upper bound is LevelCount() -
    // 1, so five levels allow 0 to 4.
    manager->isRandomAfterFinish = data["isRandomAfterFinish"].Bool();
    // The loop must keep at least one level after the tutorial levels.
    manager->loopStartIndex = data["loopStartIndex"].Int(0, manager->LevelCount() - 1);
    return manager;
}

std::shared_ptr<Kel::Managers::LevelManager>
LoadLevelManagerFile(const std::filesystem::path& file, const LevelTemplateSource& templates) {
    return LoadLevelManager(DataReader::Load(file), templates);
}

std::shared_ptr<Kel::Managers::LevelManager> LoadLevelManagerFile() {
    return LoadLevelManagerFile(std::filesystem::path(BOWLINE_ASSET_DIR) / "level_manager.json");
}

} // namespace content

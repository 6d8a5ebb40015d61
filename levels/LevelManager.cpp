/*
 * Decides which level to play and has the loader bring it in. Initialize reads the saved "Level"
 * and "LevelList", repairs them where needed and goes on to LoadLevel, which starts the load and
 * the loader's removal as two routines. When the load is done, a callback finishes the placement
 * and raises LevelLoaded, from which GameManager takes its level counts. Both classes share the
 * two saved preferences, so repairs are written back at once.
 */
#include "levels/LevelManager.h"

#include "core/EventManager.h"
#include "core/EventTypes.h"
#include "core/LevelLoadedArgs.h"
#include "core/MainManager.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "levels/LevelLoader.h"
#include "levels/LevelTemplate.h"
#include "levels/WrapIndex.h"

#include <algorithm>

namespace Kel::Managers {

// Any other level type counts as 0 levels, which DropMissingLevels leaves alone and the check in
// LoadLevel refuses.
int LevelManager::LevelCount() const {
    switch (levelType) {
    case LevelTypes::Scene:
        return static_cast<int>(scenes.size());
    case LevelTypes::Template:
        return static_cast<int>(levelTemplates.size());
    default:
        return 0;
    }
}

void LevelManager::Initialize() {
    engine::PreferenceStore& preferences = engine::Runtime::Current().Preferences();
    levelId = preferences.HasKey("Level") ? preferences.GetInt("Level", 0) : 0;
    if (levelId < 0) {
        // Only a hand-edited save holds this; the player never sees it as it is.
        engine::Log::Error("The stored \"Level\" " + std::to_string(levelId) +
                           " is below 0; it is set to 0");
        levelId = 0;
        // Written back because GameManager::AdvanceLevel adds one to the stored value, not to
        // levelId.
        preferences.SetInt("Level", 0);
    }

    if (preferences.HasKey("LevelList")) {
        const std::string stored = preferences.GetString("LevelList");
        std::optional<Scene::LevelList> parsed = Scene::LevelList::FromJson(stored);
        if (!parsed || parsed->levels.empty()) {
            // A damaged play order cannot choose a level; the text goes to the log so that
            // nothing is lost when the order is written anew.
            engine::Log::Error("The stored \"LevelList\" is not a usable play order (\"" + stored +
                               "\"); it is created anew with every level");
            CreateLevelList();
        } else {
            levelList = std::move(*parsed);
            const int levelCount = LevelCount();
            // Must come before the size comparison below, which judges the list by the entries
            // that are left.
            DropMissingLevels(stored);
            // A length that differs from the level count is only wrong during the first pass.
            // Later the loop leaves out the tutorial levels: with 10 levels and 2 of them
            // tutorial, 8 entries are kept at levelId 10, but at levelId 4 they are replaced by a
            // full list of 10.
            if ((levelType == LevelTypes::Scene || levelType == LevelTypes::Template) &&
                static_cast<int>(levelList.levels.size()) != levelCount && levelId < levelCount)
                CreateLevelList();
        }
    } else {
        engine::Log::Info("Create level List");
        CreateLevelList();
    }
    LoadLevel();
}

void LevelManager::DropMissingLevels(const std::string& stored) {
    const int levelCount = LevelCount();
    // Without any levels each entry would look missing, and the saved order would be overwritten.
    if (levelCount <= 0)
        return;
    auto missing = [levelCount](std::int32_t entry) { return entry < 0 || entry >= levelCount; };
    std::vector<std::int32_t>& entries = levelList.levels;
    if (std::none_of(entries.begin(), entries.end(), missing))
        return;
    // The remaining entries keep their order: {3,5,4} with 5 levels becomes {3,4}.
    entries.erase(std::remove_if(entries.begin(), entries.end(), missing), entries.end());
    if (entries.empty()) {
        engine::Log::Error("The stored \"LevelList\" (\"" + stored +
                           "\") names only levels that do "
                           "not exist (there are " +
                           std::to_string(levelCount) + "); it is created anew with every level");
        CreateLevelList();
        return;
    }
    engine::Log::Error("The stored \"LevelList\" (\"" + stored +
                       "\") names levels that do not "
                       "exist (there are " +
                       std::to_string(levelCount) + "); they are left out");
    engine::Runtime::Current().Preferences().SetString("LevelList", levelList.ToJson());
}

void LevelManager::CreateLevelList() {
    levelList.levels.clear();
    const int levelCount = LevelCount();
    for (int index = 0; index < levelCount; ++index)
        levelList.levels.push_back(index);
    // Saved at once, because GameManager::AdvanceLevel reads the order from the preferences and
    // not from this object.
    engine::Runtime::Current().Preferences().SetString("LevelList", levelList.ToJson());
}

// The level number wraps over the play order, then the entry wraps over the level count. With the
// list {3,5,4}, level 7 takes position 1 and so entry 5; with 6 levels that is index 5. The list
// must not be empty and the count must be above 0, which LoadLevel checks beforehand.
int LevelManager::ChooseLevelIndex(std::int64_t levelId, const Scene::LevelList& list,
                                   int levelCount) {
    const int entry = list.levels[static_cast<std::size_t>(
        WrapIndex(levelId, static_cast<int>(list.levels.size())))];
    return WrapIndex(entry, levelCount);
}

std::string LevelManager::NameFromPath(std::string_view buildPath) {
    return engine::SceneManager::NameFromPath(buildPath);
}

void LevelManager::LoadLevel() {
    engine::SceneManager& sceneManager = engine::Runtime::Current().Scenes();
    Scene::LevelLoader* loader = sceneManager.FindFirst<Scene::LevelLoader>();
    levelLoader = loader;
    ENGINE_REQUIRE(loader, "LevelManager.LoadLevel: no level loader is loaded");
    const int levelCount = LevelCount();
    ENGINE_REQUIRE(levelCount > 0 && !levelList.levels.empty(),
                   "LevelManager.LoadLevel: there is no level to load (" +
                       std::to_string(levelCount) + " levels, a play order of " +
                       std::to_string(levelList.levels.size()) + " entries)");
    MainManager* main = MainManager::Instance();

    if (levelType == LevelTypes::Scene) {
        // The old scene has to be unloaded before SetLastLoadedScene below replaces its path, the
        // only record of it used here.
        if (!main->LastLoadedScene().empty())
            sceneManager.UnloadAsync(main->LastLoadedScene());
        const int index = ChooseLevelIndex(levelId, levelList, levelCount);
        // Recorded before the load starts, since GameManager::LevelLoaded looks the level scene up
        // by this path once the event is raised.
        main->SetLastLoadedScene(scenes[static_cast<std::size_t>(index)].ScenePath());
        loader->StartRoutine(loader->LoadLevelRoutine(scenes[static_cast<std::size_t>(index)],
                                                      engine::LoadMode::Additive,
                                                      [this] { SceneLevelLoaded(); }));
    } else {
        if (main->LastLoadedSceneTemplate()) {
            // The stored object is asked for again after this unload, because it may have gone
            // with the scene.
            sceneManager.Unload(NameFromPath(templateLevelScene.ScenePath()));
            // The level object normally went with its host scene.
            engine::Destroy(main->LastLoadedSceneTemplate());
        }
        loader->StartRoutine(loader->LoadLevelRoutine(
            templateLevelScene, engine::LoadMode::Additive, [this] { TemplateLevelLoaded(); }));
    }
    // Can start right beside the load: the routine waits a second and then for pending loads, so
    // the loader outlasts the callback.
    loader->StartRoutine(loader->UnloadLevelRoutine());
}

void LevelManager::SceneLevelLoaded() {
    RaiseLevelLoaded(true);
}

void LevelManager::TemplateLevelLoaded() {
    engine::SceneManager& sceneManager = engine::Runtime::Current().Scenes();
    // A host scene may carry a level of its own (a preview); the chosen one replaces it.
    std::vector<engine::Ref<Scene::LevelTemplate>> placed;
    // Handles are collected before anything is destroyed, because removing one level object can
    // take a nested one with it; its handle then reads null.
    for (Scene::LevelTemplate* level : sceneManager.FindAll<Scene::LevelTemplate>())
        placed.emplace_back(level);
    for (const engine::Ref<Scene::LevelTemplate>& handle : placed) {
        Scene::LevelTemplate* level = handle.Get();
        if (!level)
            continue; // went with an earlier one's object
        engine::DestroyNow(&level->Owner());
        level->Dispose();
    }

    // Uses the same levelId and play order that LoadLevel checked before it started the load.
    const int index = ChooseLevelIndex(levelId, levelList, LevelCount());
    const auto& recipe = levelTemplates[static_cast<std::size_t>(index)];
    ENGINE_REQUIRE(recipe, "Level template " + std::to_string(index) + " is missing");
    engine::SceneObject* level = engine::Instantiate(*recipe);
    ENGINE_REQUIRE(level, "Level template '" + recipe->Name() + "' could not be placed");
    MainManager* main = MainManager::Instance();
    main->SetLastLoadedSceneTemplate(level);
    // Recorded before the event is raised, as GameManager::LevelLoaded may use it to find the
    // scene to make active.
    main->SetLastLoadedScene(templateLevelScene.ScenePath());
    engine::Scene* host = sceneManager.Find(NameFromPath(templateLevelScene.ScenePath()));
    ENGINE_REQUIRE(host,
                   "The level host scene '" + templateLevelScene.ScenePath() + "' is not loaded");
    sceneManager.MoveObjectToScene(level, host);
    // Comes last, so that handlers find the level placed in its host scene; GameManager searches
    // the loaded scenes for a LevelRegistry during this event.
    RaiseLevelLoaded(false);
}

void LevelManager::RaiseLevelLoaded(bool sceneMode) {
    Events::EventManager* bus = MainManager::Instance()->EventManager();
    ENGINE_REQUIRE(bus, "LevelManager: LevelLoaded cannot be raised, there is no event bus");
    // The record lives on the stack and is gone when this function returns, so a handler must copy
    // what it wants to keep, as GameManager::LevelLoaded does with the counts.
    const Events::LevelLoadedArgs args(loopStartIndex, LevelCount(), isRandomAfterFinish, sceneMode,
                                       useManagerSceneLightingSettings);
    bus->InvokeEvent(EventTypes::LevelLoaded, &args);
}

} // namespace Kel::Managers

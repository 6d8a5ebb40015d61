/*
 * Builds the object tree of a level and registers the functions that build it with the
 * SceneManager. BuildPlayableLevel assembles a full level from its LevelData and the upgrades,
 * while BuildLevel makes just a controller with bare variants, used for templates and for scenes
 * without data. Registering only stores a builder, so what the builder needs is captured by value
 * or through shared pointers. A path that is already registered is passed over, which makes the
 * order of registration decide which builder a scene gets.
 */
#include "content/LevelScenes.h"

#include "content/ArcherTile.h"
#include "content/EnemyTemplates.h"
#include "content/LevelAiming.h"
#include "content/LevelData.h"
#include "content/LevelEnemies.h"
#include "content/LevelSkills.h"
#include "content/UpgradeData.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "game/archery/ArcherAddController.h"
#include "game/archery/ArcherBlock.h"
#include "game/archery/ArrowSkillsController.h"
#include "game/archery/GameClassesReferences.h"
#include "game/archery/PlayerShotController.h"
#include "game/archery/ShotCalculator.h"
#include "game/economy/IncrementalManager.h"
#include "game/enemies/EnemyDeadListener.h"
#include "game/enemies/EnemySpawnManager.h"
#include "game/enemies/SkillSpecificCallController.h"
#include "game/skills/LevelUpController.h"
#include "game/skills/SkillManager.h"
#include "levels/LevelController.h"
#include "levels/LevelInfo.h"
#include "levels/LevelLoader.h"
#include "levels/LevelManager.h"
#include "levels/LevelTemplate.h"
#include "levels/LevelTitle.h"
#include "presentation/LevelLook.h"

namespace content {

namespace {

// Gives the controller a child object of its own under the root and returns the component, ready
// for its fields to be set and for the registry.
template <class T>
T* AddController(engine::SceneObject& root, const char* name) {
    return engine::CreateObject(name, &root.GetTransform())->AddComponent<T>();
}

} // namespace

void BuildLevel(engine::SceneObject& root, int variantCount) {
    auto* controller = root.AddComponent<Kel::Bowline::LevelController>();
    for (int number = 1; number <= variantCount; ++number) {
        engine::SceneObject* variant =
            engine::CreateObject("Variant " + std::to_string(number), &root.GetTransform());
        // Variants start switched off, before their LevelInfo is added, and are handed to the
        // controller in number order.
        variant->SetActive(false);
        variant->AddComponent<Kel::Bowline::LevelInfo>();
        controller->levels.emplace_back(variant);
    }
}

std::shared_ptr<const engine::ObjectTemplate> MakeLevelTemplate(std::string name,
                                                                int variantCount) {
    return std::make_shared<const engine::ObjectTemplate>(
        std::move(name), [variantCount](engine::SceneObject& root) {
            root.AddComponent<Kel::Managers::Scene::LevelTemplate>();
            BuildLevel(root, variantCount);
        });
}

void RegisterLevelScene(engine::SceneManager& scenes, std::string path, int loadFrames,
                        int variantCount) {
    // Taken before the call below moves `path` away; the builder keeps the name and not the path.
    const std::string name = engine::SceneManager::NameFromPath(path);
    scenes.Register(
        std::move(path),
        [name, variantCount](engine::Scene& scene) {
            BuildLevel(*scene.CreateObject(name), variantCount);
        },
        loadFrames);
}

// Expects a fresh root, since it adds its components without looking for earlier ones. Each part
// is built and then entered in the registry, and parts that refer to others come after them: the
// bonuses at the end need both the archers and the dead listener.
void BuildPlayableLevel(engine::SceneObject& root, const LevelData& level,
                        const UpgradeData& upgrades) {
    using namespace Kel::Bowline;
    // First, so that it is the registry the controllers find when they are created.
    auto* registry = root.AddComponent<GameClassesReferences>();
    auto* controller = root.AddComponent<LevelController>();
    for (std::size_t number = 1; number <= level.variants.size(); ++number) {
        engine::SceneObject* variant =
            engine::CreateObject("Variant " + std::to_string(number), &root.GetTransform());
        variant->SetActive(false);
        // Names count from 1 and the data from 0, so "Variant 1" gets variants[0].
        variant->AddComponent<LevelInfo>()->WaveInfos = level.variants[number - 1];
        controller->levels.emplace_back(variant);
    }
    registry->LevelController = controller;

    registry->ShotCalculator = AddController<ShotCalculator>(root, "Shot Calculator");
    registry->ArrowSkillsController =
        AddController<ArrowSkillsController>(root, "Arrow Skills Controller");
    auto* areaStrikes =
        AddController<SkillSpecificCallController>(root, "Skill Specific Call Controller");
    // Limits the mask to the enemies' layer.
    areaStrikes->enemyLayerMask = engine::LayerMask::Of({EnemyLayer});
    registry->SkillSpecificCallController = areaStrikes;

    registry->PlayerShotController = BuildLevelAiming(root);

    auto* archers = AddController<ArcherAddController>(root, "Archer Add Controller");
    // The tiles are built under the archer controller's own object, and their blocks are added in
    // the order BuildArcherTiles returns them.
    for (ArcherBlock* block :
         BuildArcherTiles(archers->Owner(), ArcherTileLayout(level.archerTiles)))
        archers->archerBlocks.emplace_back(*block);
    registry->ArcherAddController = archers;

    registry->EnemySpawnManager = BuildLevelEnemies(root, level);
    auto* listener = AddController<EnemyDeadListener>(root, "Enemy Dead Listener");
    registry->EnemyDeadListener = listener;
    auto* levelUp = AddController<LevelUpController>(root, "Level Up Controller");
    levelUp->targetExp = level.targetExp;
    levelUp->consNumber = level.consNumber;
    registry->LevelUpController = levelUp;
    registry->SkillManager = BuildLevelSkills(root, level);

    // The three upgrade tracks come from `upgrades`, which is the same for every level scene
    // registered together, and not from the level.
    auto* bonuses = AddController<IncrementalManager>(root, "Incremental Manager");
    bonuses->countData = upgrades.Of(UpgradeKind::ArcherCount);
    bonuses->damageData = upgrades.Of(UpgradeKind::Damage);
    bonuses->incomeData = upgrades.Of(UpgradeKind::Income);
    bonuses->archerAddController = archers;
    bonuses->enemyDeadListener = listener;
    registry->IncrementalManager = bonuses;

    // A name or a chapter is enough for a title; a level with neither gets no LevelTitle, whatever
    // its chapter number.
    if (!level.name.empty() || !level.chapter.empty()) {
        auto* title = root.AddComponent<LevelTitle>();
        title->chapterNumber = level.chapterNumber;
        title->chapterName = level.chapter;
        title->levelName = level.name;
    }
    // The look is optional, and without one no LevelLook is added.
    if (level.look) {
        auto* look = root.AddComponent<LevelLook>();
        look->groundColor = level.look->ground;
        look->pathColor = level.look->path;
        look->skyPalette = level.look->sky;
    }
}

void RegisterLevelLoaderScene(engine::SceneManager& scenes,
                              std::shared_ptr<Kel::Managers::LevelManager> levelManager) {
    // The builder holds its own shared pointer, so the manager lives at least as long as this
    // registration.
    scenes.Register(LevelLoaderScenePath, [levelManager](engine::Scene& scene) {
        scene.CreateObject("LevelLoader")
            ->AddComponent<Kel::Managers::Scene::LevelLoader>(levelManager);
    });
}

void RegisterLevelScenes(engine::SceneManager& scenes,
                         std::shared_ptr<Kel::Managers::LevelManager> levelManager) {
    // Passes a copy, not a move, because the manager is still read below.
    RegisterLevelLoaderScene(scenes, levelManager);
    // The check also covers a path listed twice: the second one finds the first registered and is
    // skipped.
    for (const auto& level : levelManager->scenes)
        if (!scenes.IsRegistered(level.ScenePath()))
            RegisterLevelScene(scenes, level.ScenePath());
    const std::string& host = levelManager->templateLevelScene.ScenePath();
    // The host of template levels is registered with an empty builder, so it starts without
    // objects from here. A manager without such a scene has an empty path and registers none.
    if (!host.empty() && !scenes.IsRegistered(host))
        scenes.Register(host, {});
}

void RegisterLevelScenes(engine::SceneManager& scenes,
                         std::shared_ptr<Kel::Managers::LevelManager> levelManager,
                         std::vector<LevelData> levels, UpgradeData upgrades) {
    // One shared, constant copy of the levels serves all the builders below, which run long after
    // this function has returned.
    const auto authored = std::make_shared<const std::vector<LevelData>>(std::move(levels));
    const auto sold = std::make_shared<const UpgradeData>(std::move(upgrades));
    for (const auto& scene : levelManager->scenes) {
        const std::string path = scene.ScenePath();
        if (scenes.IsRegistered(path))
            continue;
        const std::string name = engine::SceneManager::NameFromPath(path);
        scenes.Register(path, [authored, sold, path, name](engine::Scene& built) {
            engine::SceneObject* root = built.CreateObject(name);
            // Matches on the full path, not the scene's name, so two scenes with the same file
            // name in different folders stay apart. The first entry with the path wins.
            for (const LevelData& level : *authored)
                if (level.scene == path) {
                    BuildPlayableLevel(*root, level, *sold);
                    return;
                }
            // A scene without an entry is logged and still gets a plain level, so its root has a
            // LevelController.
            engine::Log::Error("The level scene '" + path + "' has no authored level data");
            BuildLevel(*root);
        });
    }
    // Must come after the loop. The other overload then skips the paths taken above and adds the
    // loader scene and the template host; called first, it would claim every level path with a
    // plain level.
    RegisterLevelScenes(scenes, std::move(levelManager));
}

} // namespace content

#include "content/LevelScenes.h"

#include "levels/LevelController.h"
#include "levels/LevelInfo.h"
#include "levels/LevelLoader.h"
#include "levels/LevelManager.h"
#include "levels/LevelTemplate.h"

namespace content {

void BuildLevel(engine::SceneObject& root, int variantCount) {
    auto* controller = root.AddComponent<Kel::Bowline::LevelController>();
    for (int number = 1; number <= variantCount; ++number) {
        engine::SceneObject* variant =
            engine::CreateObject("Variant " + std::to_string(number), &root.GetTransform());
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
    const std::string name = engine::SceneManager::NameFromPath(path);
    scenes.Register(
        std::move(path),
        [name, variantCount](engine::Scene& scene) {
            BuildLevel(*scene.CreateObject(name), variantCount);
        },
        loadFrames);
}

void RegisterLevelLoaderScene(engine::SceneManager& scenes,
                              std::shared_ptr<Kel::Managers::LevelManager> levelManager) {
    scenes.Register(LevelLoaderScenePath, [levelManager](engine::Scene& scene) {
        scene.CreateObject("LevelLoader")
            ->AddComponent<Kel::Managers::Scene::LevelLoader>(levelManager);
    });
}

void RegisterLevelScenes(engine::SceneManager& scenes,
                         std::shared_ptr<Kel::Managers::LevelManager> levelManager) {
    RegisterLevelLoaderScene(scenes, levelManager);
    for (const auto& level : levelManager->scenes)
        if (!scenes.IsRegistered(level.ScenePath()))
            RegisterLevelScene(scenes, level.ScenePath());
    const std::string& host = levelManager->templateLevelScene.ScenePath();
    if (!host.empty() && !scenes.IsRegistered(host))
        scenes.Register(host, {});
}

} // namespace content

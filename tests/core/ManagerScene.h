#pragma once

#include "core/AssetManager.h"
#include "core/EditorGameSettings.h"
#include "core/MainManager.h"
#include "core/ShopManager.h"
#include "data/SettingsManager.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "levels/GameManager.h"
#include "levels/SceneUnloader.h"
#include "services/PoolingManager.h"
#include "services/SoundAndInputManagers.h"
#include "services/ScriptablePooling.h"

#include <memory>

namespace CoreTests {

/// A small manager scene built in code: the main manager with the managers that exist, a
/// level loader scene that only counts its loads, and a boot scene with the scene unloader.
/// Clear a `with…` flag before the first load to leave that manager out.
class ManagerScene {
public:
    explicit ManagerScene(engine::Runtime& runtime) : runtime(runtime) {
        runtime.Scenes().Register("scenes/ManagerScene.scene",
                                  [this](engine::Scene& scene) { Build(scene); });
        runtime.Scenes().Register("scenes/LevelLoaderScene.scene", [this](engine::Scene& scene) {
            ++loaderLoads;
            scene.CreateObject("Level Loader");
        });
        runtime.Scenes().Register("scenes/EmptyScene.scene", [](engine::Scene& scene) {
            scene.CreateObject("Boot")->AddComponent<Kel::Managers::Scene::SceneUnloader>();
        });
    }

    /// Loads the manager scene (alone, or beside the loaded ones); the main manager starts
    /// up as it is created.
    Kel::Managers::MainManager* Load(engine::LoadMode mode = engine::LoadMode::Single) {
        runtime.Scenes().Load("ManagerScene", mode);
        return main;
    }

    /// Steps frames of `delta` seconds.
    void Run(int frames, float delta = 0.02f) {
        for (int i = 0; i < frames; ++i)
            runtime.Step(delta);
    }

    bool IsLoaded(const char* scene) const { return runtime.Scenes().Find(scene) != nullptr; }

    engine::Runtime& runtime;
    bool withSettings = true;
    bool withAssets = true;
    bool withSettingsManager = true;
    bool withPools = true;
    bool withGameManager = true;
    bool withSoundAndInput = true;

    std::shared_ptr<EditorGameSettings> settings = std::make_shared<EditorGameSettings>();
    std::shared_ptr<AssetManager> assets = std::make_shared<AssetManager>();
    std::shared_ptr<Kel::Managers::SettingsManager> settingsManager =
        std::make_shared<Kel::Managers::SettingsManager>();
    std::shared_ptr<Kel::Managers::Pool::ScriptablePooling> pooling =
        std::make_shared<Kel::Managers::Pool::ScriptablePooling>();

    Kel::Managers::MainManager* main = nullptr;
    Kel::Managers::PoolingManager* pools = nullptr;
    Kel::Managers::GameManager* game = nullptr;
    int loaderLoads = 0;

private:
    void Build(engine::Scene& scene) {
        engine::SceneObject* root = scene.CreateObject("Managers");
        main = root->AddComponent<Kel::Managers::MainManager>();
        if (withSettings)
            main->SetEditorGameSettings(settings);
        if (withAssets)
            main->SetAssetManager(assets);
        main->SetShopManager(std::make_shared<ShopManager>());
        if (withSettingsManager)
            main->SetSettingsManager(settingsManager);
        if (withPools) {
            engine::SceneObject* poolObject = scene.CreateObject("Pools");
            pools = poolObject->AddComponent<Kel::Managers::PoolingManager>();
            pools->poolingData = pooling;
            pools->poolParent = &poolObject->GetTransform();
            main->SetPoolingManager(pools);
        }
        if (withGameManager) {
            game = scene.CreateObject("Game")->AddComponent<Kel::Managers::GameManager>();
            main->SetGameManager(game);
        }
        if (withSoundAndInput)
            Kel::Testing::AddSoundAndInputManagers(*root, *main);
    }
};

} // namespace CoreTests

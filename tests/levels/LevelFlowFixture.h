#pragma once

#include "EventJournal.h"

#include "content/LevelScenes.h"
#include "core/AssetManager.h"
#include "core/EditorGameSettings.h"
#include "core/MainManager.h"
#include "data/SettingsManager.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "levels/GameManager.h"
#include "levels/LevelManager.h"
#include "services/PoolingManager.h"
#include "services/SoundAndInputManagers.h"
#include "services/ScriptablePooling.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kel::Managers::testing {

/// A headless game: a manager scene with the managers the level flow needs, the level
/// loader scene and small level scenes, driven by stepping frames of 1/8 s.
class LevelFlowFixture : public ::testing::Test {
protected:
    static constexpr float FrameSeconds = 0.125f;

    engine::Runtime runtime;
    engine::SceneManager& scenes = runtime.Scenes();
    std::shared_ptr<EditorGameSettings> settings = std::make_shared<EditorGameSettings>();
    std::shared_ptr<LevelManager> levelManager = std::make_shared<LevelManager>();
    EventJournal journal;
    /// The loaded scenes after each stepped frame.
    struct Moment {
        std::uint64_t frame;
        double time;
        std::vector<std::string> scenes;
    };
    std::vector<Moment> timeline;
    /// Runs after every stepped frame.
    std::function<void()> afterFrame;

    LevelFlowFixture() { RegisterManagerScene(); }

    void RegisterManagerScene() {
        scenes.Register("scenes/ManagerScene.scene", [this](engine::Scene& scene) {
            engine::SceneObject* root = scene.CreateObject("Managers");
            auto* main = root->AddComponent<MainManager>();
            main->SetEditorGameSettings(settings);
            main->SetAssetManager(std::make_shared<::AssetManager>());
            main->SetSettingsManager(std::make_shared<SettingsManager>());
            auto* pools = root->AddComponent<PoolingManager>();
            pools->poolingData = std::make_shared<Pool::ScriptablePooling>();
            pools->poolParent =
                &engine::CreateObject("Pool", &root->GetTransform())->GetTransform();
            main->SetPoolingManager(pools);
            main->SetGameManager(root->AddComponent<GameManager>());
            Kel::Testing::AddSoundAndInputManagers(*root, *main);
        });
    }

    /// Level scenes "levels/Level 1.scene", ... that take `loadFrames` frames to load.
    void UseSceneLevels(int count, int loadFrames = 1) {
        levelManager->levelType = LevelTypes::Scene;
        levelManager->scenes.clear();
        for (int number = 1; number <= count; ++number) {
            std::string path = "levels/Level " + std::to_string(number) + ".scene";
            content::RegisterLevelScene(scenes, path, loadFrames);
            levelManager->scenes.push_back({path});
        }
        levelManager->loopStartIndex = count > 1 ? 1 : 0;
        content::RegisterLevelScenes(scenes, levelManager);
    }

    /// Template levels placed into "levels/LevelHost.scene", whose builder leaves a
    /// preview level of its own in it.
    void UseTemplateLevels(const std::vector<std::string>& names, int hostLoadFrames = 1) {
        levelManager->levelType = LevelTypes::Template;
        levelManager->levelTemplates.clear();
        for (const std::string& name : names)
            levelManager->levelTemplates.push_back(content::MakeLevelTemplate(name));
        levelManager->templateLevelScene = {"levels/LevelHost.scene"};
        levelManager->loopStartIndex = 0;
        const auto preview = content::MakeLevelTemplate("Preview");
        scenes.Register(
            "levels/LevelHost.scene", [preview](engine::Scene&) { engine::Instantiate(*preview); },
            hostLoadFrames);
        content::RegisterLevelScenes(scenes, levelManager);
    }

    /// Loads the manager scene as the game's first scene; its manager starts everything.
    MainManager* StartManagers() {
        scenes.Load("ManagerScene", engine::LoadMode::Single);
        return ListenToBus();
    }

    MainManager* ListenToBus() {
        MainManager* main = MainManager::Instance();
        if (main->EventManager())
            journal.Listen(*main->EventManager());
        return main;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            runtime.Step(FrameSeconds);
            timeline.push_back(
                {runtime.GetTime().FrameCount(), runtime.GetTime().GameTime(), LoadedNames()});
            if (afterFrame)
                afterFrame();
        }
    }

    /// Steps until the condition holds; false when it did not within `frames` frames.
    bool StepUntil(const std::function<bool()>& condition, int frames = 200) {
        for (int i = 0; i < frames; ++i) {
            if (condition())
                return true;
            Step();
        }
        return condition();
    }

    /// The different sets of loaded scenes the stepped frames went through, from moment
    /// `from` on, each once.
    std::vector<std::vector<std::string>> SceneStates(std::size_t from = 0) const {
        std::vector<std::vector<std::string>> states;
        for (std::size_t i = from; i < timeline.size(); ++i)
            if (states.empty() || states.back() != timeline[i].scenes)
                states.push_back(timeline[i].scenes);
        return states;
    }
    /// The first stepped moment, from `from` on, at which the scene was loaded.
    const Moment* FirstWith(const std::string& scene, std::size_t from = 0) const {
        for (std::size_t i = from; i < timeline.size(); ++i)
            for (const std::string& name : timeline[i].scenes)
                if (name == scene)
                    return &timeline[i];
        return nullptr;
    }

    /// Steps until the level change in progress is over: the loader scene has gone.
    bool SettleLevelChange() {
        Step();
        return StepUntil([this] { return scenes.Find("LevelLoaderScene") == nullptr; });
    }
};

} // namespace Kel::Managers::testing

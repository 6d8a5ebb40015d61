#include "levels/SceneUnloader.h"

#include "core/MainManager.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"

namespace Kel::Managers::Scene {

void SceneUnloader::OnStart() {
    StartRoutine(BootRoutine());
}

engine::Routine SceneUnloader::BootRoutine() {
    engine::SceneManager& scenes = engine::Runtime::Current().Scenes();
    bool managerScenePresent = false;
    // By position in the live list: an unloaded scene leaves it, the next one moves up.
    std::size_t index = 0;
    while (index < scenes.SceneCount()) {
        engine::Scene* scene = scenes.SceneAt(index);
        if (scene->Name() == "EmptyScene" || scene->Name() == "ManagerScene") {
            managerScenePresent = managerScenePresent || scene->Name() == "ManagerScene";
            ++index;
            continue;
        }
        engine::AsyncOperation unload = scenes.UnloadAsync(scene);
        while (!unload.IsDone())
            co_await engine::NextFrame{};
        // A scene that could not go stays where it is; the next one is looked at.
        if (unload.Failed() || scenes.SceneAt(index) == scene)
            ++index;
    }

    if (!managerScenePresent) {
        engine::AsyncOperation load = scenes.LoadAsync("ManagerScene", engine::LoadMode::Additive);
        while (!load.IsDone())
            co_await engine::NextFrame{};
    }
    // The manager's own start-up may have run it already; it runs once per run.
    MainManager::Instance()->Initialize();
    scenes.UnloadAsync("EmptyScene");
}

} // namespace Kel::Managers::Scene

/*
 * Starts the level manager on the first enable and runs the coroutines that bring in a level and
 * take the loader's own scene away. The two coroutines meet in pendingLevelLoads_: unloading waits
 * until it is back to zero.
 */
#include "levels/LevelLoader.h"

#include "core/EventRunner.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "levels/LevelManager.h"

namespace Kel::Managers::Scene {

LevelLoader::LevelLoader(std::shared_ptr<LevelManager> levelManager)
    : levelManager(std::move(levelManager)) {}

void LevelLoader::OnEnable() {
    // A later disable and enable must not load a second level.
    if (levelManagerRun_)
        return;
    levelManagerRun_ = true;
    ENGINE_REQUIRE(levelManager, "The level loader on '" + Owner().Name() +
                                     "' has no level manager; no level is loaded");
    levelManager->Initialize();
}

// The parameters are taken by value because the coroutine outlives the call that starts it and
// needs them in later frames.
engine::Routine LevelLoader::LoadLevelRoutine(Utility::SceneReference levelScene,
                                              engine::LoadMode mode,
                                              std::function<void()> callback) {
    // Counted until the callback has run, however the routine ends.
    struct Pending {
        int& count;
        explicit Pending(int& counter) : count(counter) { ++count; }
        // Runs on the failure path too, so a failed load does not keep the loader scene waiting.
        ~Pending() { --count; }
    } pending(pendingLevelLoads_);
    engine::AsyncOperation load =
        engine::Runtime::Current().Scenes().LoadAsync(levelScene.ScenePath(), mode);
    while (!load.IsDone())
        co_await engine::NextFrame{};
    if (load.Failed()) {
        engine::Log::Error("The level scene '" + levelScene.ScenePath() + "' could not be loaded");
        co_return;
    }
    if (callback)
        callback();
}

engine::Routine LevelLoader::UnloadLevelRoutine() {
    co_await engine::WaitSeconds{1.0};
    // The count drops only after the callback has returned, so the loader is still there while the
    // level is being announced.
    while (pendingLevelLoads_ > 0)
        co_await engine::NextFrame{};
    engine::Runtime::Current().Scenes().UnloadAsync(Owner().GetScene());
    Events::EventRunner::LoadSceneFinish();
}

void LevelLoader::LoadLevel(Utility::SceneReference levelScene, engine::LoadMode mode,
                            std::function<void()> callback) {
    StartRoutine(LoadLevelRoutine(std::move(levelScene), mode, std::move(callback)));
}

void LevelLoader::UnloadLevel() {
    StartRoutine(UnloadLevelRoutine());
}

} // namespace Kel::Managers::Scene

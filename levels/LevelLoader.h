#pragma once

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "levels/SceneReference.h"

#include <functional>
#include <memory>

namespace Kel::Managers {
class LevelManager;
}

namespace Kel::Managers::Scene {

/// The component of "LevelLoaderScene": runs the level manager as soon as it is live, and
/// carries the routines that load the level and then remove the loader scene.
class LevelLoader : public engine::Component {
public:
    explicit LevelLoader(std::shared_ptr<LevelManager> levelManager = nullptr);

    /// The level manager's settings; shared with every later loader of the run.
    std::shared_ptr<LevelManager> levelManager;

    /// Starts loading the scene at `levelScene.scenePath` in `mode`, checks once per frame
    /// until it has loaded, then calls `callback` (when there is one). A load that fails is
    /// logged and calls nothing.
    engine::Routine LoadLevelRoutine(Utility::SceneReference levelScene, engine::LoadMode mode,
                                     std::function<void()> callback);
    /// Waits 1 second of game time and, beyond that, until every level load started on this
    /// loader has completed; then starts unloading the loader scene and at once raises
    /// LoadSceneFinish. A level that takes longer than the second is thus never cut off.
    engine::Routine UnloadLevelRoutine();
    /// Start the two routines on this loader.
    void LoadLevel(Utility::SceneReference levelScene, engine::LoadMode mode,
                   std::function<void()> callback);
    void UnloadLevel();

    /// Level loads started on this loader that have not completed yet.
    int PendingLevelLoads() const { return pendingLevelLoads_; }

protected:
    /// The first time: `levelManager->Initialize()`. Routines need a live component, so this
    /// waits for the enable that follows creation.
    void OnEnable() override;

private:
    int pendingLevelLoads_ = 0;
    bool levelManagerRun_ = false;
};

} // namespace Kel::Managers::Scene

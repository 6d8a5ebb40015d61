/*
 * Turns the stored level number into a position in the scene list and requests that scene.
 */
#include "levels/SceneLoader.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"
#include "levels/WrapIndex.h"

namespace Kel::Utility {

void SceneLoader::OnStart() {
    // An empty list has to stop here, because WrapIndex would take a remainder by zero.
    ENGINE_REQUIRE(!sceneNames.empty(),
                   "The scene loader on '" + Owner().Name() + "' has no scene names to load");
    engine::Runtime& runtime = engine::Runtime::Current();
    const engine::PreferenceStore& preferences = runtime.Preferences();
    // With three names, a stored 7 gives index 1 and a stored -1 gives index 2.
    const int index = preferences.HasKey("Level")
                          ? Managers::WrapIndex(preferences.GetInt("Level", 0),
                                                static_cast<int>(sceneNames.size()))
                          : 0;
    // Asynchronous, so that this scene is not torn down under its own start call.
    runtime.Scenes().LoadAsync(sceneNames[index], engine::LoadMode::Single);
}

} // namespace Kel::Utility

/*
 * Logs the owner's name once its scene has loaded; disposal releases nothing.
 */
#include "levels/LevelTemplate.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace Kel::Managers::Scene {

void LevelTemplate::OnSceneLoadComplete() {
    engine::Log::Info("Initalized Level: " + Owner().Name());
}

void LevelTemplate::Dispose() {}

} // namespace Kel::Managers::Scene

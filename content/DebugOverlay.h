#pragma once

namespace engine {
class SceneObject;
}

namespace content {

/// The developer's view over the game, under `root`: the frame timings (frame time and
/// rate, and the render scale stepped by the dynamic resolution) and the debug canvas with
/// the frame time, the live enemies and arrows, the time scale and the current level. Both
/// stay hidden unless the display options ask for them, so a normal run shows neither.
void AddDebugOverlay(engine::SceneObject& root);

} // namespace content

#pragma once

namespace engine {
class SceneObject;
}
namespace Kel::Bowline {
class PlayerShotController;
}

namespace content {

/// Builds the level's aiming and firing under `root`: the shot controller with the target
/// marker and its aiming sprite on the ground, the ends of the marker's sweep, the target box
/// in front of the archers, the start of the preview arc, the preview line, and the timer
/// ring over the archers on a canvas of its own.
Kel::Bowline::PlayerShotController* BuildLevelAiming(engine::SceneObject& root);

} // namespace content

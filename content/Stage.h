#pragma once

#include <memory>

class ColorPalette;

namespace engine {
class Scene;
}

namespace content {

/// The field the game is played on: the main camera looking down the field from behind the
/// archers (small z, the bottom of the screen) towards where the enemies come from (large z),
/// a dusk sky drawn as the background, the grass field with its path, and the light.
/// The light and ambient colours are process-wide, so they are set here for the whole run.
/// With a palette, the sky eases through its colour sets; without one it keeps its dusk.
void BuildStage(engine::Scene& scene, std::shared_ptr<const ColorPalette> palette = nullptr);

} // namespace content

#pragma once

class SettingsPanel;

namespace engine {
class Scene;
}

namespace Kel::Managers::Menu {
class GamePanel;
}

namespace content {

/// The settings panel on a canvas of its own, over the end panels and under the circle: a
/// dimmed screen with a card that holds a sliding switch for sound, music, vibration and
/// reduced motion, and a close button. The game panel gets the gear button that opens it.
/// The panel's fade, switches and buttons all animate in real time, since opening it stops
/// the game's clock.
SettingsPanel* BuildSettings(engine::Scene& scene, Kel::Managers::Menu::GamePanel& gamePanel);

} // namespace content

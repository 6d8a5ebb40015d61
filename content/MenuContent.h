#pragma once

namespace engine {
class Scene;
}

namespace Kel::Managers {
class MenuManager;
}

namespace content {

/// Slots in the skill row of the game panel: no level may let the player take more skills.
inline constexpr int SkillSymbolSlotCount = 5;

/// The menu of the manager scene: the heads-up panel of a level (level numbers, currency
/// counters, restart and vibration buttons, the controller's tutorial panel and the level
/// information and the row of taken skills), the level-up card choice, the win and fail
/// panels, the circle transition that covers level changes,
/// the hint shown before a level starts and the hold input with its first-time hints.
/// Build it before the main manager's object, so that its panels are live when the main
/// manager finds and starts the menu.
Kel::Managers::MenuManager* BuildMenu(engine::Scene& scene);

} // namespace content

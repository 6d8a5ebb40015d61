#pragma once

#include "content/UpgradeData.h"

namespace Kel::GameMechanics::IncrementalIdle {
class UpgradePanel;
}
namespace Kel::Managers::Menu {
class GamePanel;
}

namespace content {

/// The upgrade buttons in a row across the game panel, over the field, one per upgrade, each with
/// its picture, name, level and price; a press buys. The row is hidden until a level has loaded and
/// hides again at the level's first press. Returns the upgrade panel that holds the upgrades and
/// the buttons, on the row.
Kel::GameMechanics::IncrementalIdle::UpgradePanel*
BuildUpgradeButtons(Kel::Managers::Menu::GamePanel& gamePanel, const UpgradeData& upgrades);

} // namespace content

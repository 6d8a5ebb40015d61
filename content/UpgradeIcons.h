#pragma once

#include "content/AssetSources.h"

namespace content {

/// The upgrades' pictures, painted in code and added to the sprites by name: "upgrade_archer"
/// (a bow with its arrow), "upgrade_damage" (an arrowhead) and "upgrade_income" (a coin).
void AddUpgradeIcons(AssetSources& sources);

} // namespace content

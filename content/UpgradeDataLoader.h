#pragma once

#include "content/AssetSources.h"
#include "content/DataReader.h"
#include "content/UpgradeData.h"

#include <filesystem>

namespace content {

/// The upgrades from assets/upgrades.json: a list "upgrades" with one entry per kind
/// ("upgrade": ArcherCount, Damage or Income), each with "name" (the prefix of its saved keys,
/// different for every upgrade), "title" (the button's words), "icon" (a sprite the content
/// made), "minValue" and "maxValue" (min ≤ max), "maxLevel" (above 0), "startPrice" (0 or
/// more), "costPerUpdate", "coefficient", "fixedNumber" (not 0) and "valueCurve", a list of
/// keys {"time", "value", "inTangent", "outTangent"} (tangents 0 when left out) in increasing
/// time. Every level's price must lie between 0 and the largest whole number a price can be.
/// Throws DataError naming the file and the field of the first problem.
UpgradeData LoadUpgradeData(const DataReader& data, const AssetSources& sources);
UpgradeData LoadUpgradeDataFile(const std::filesystem::path& file, const AssetSources& sources);
/// The game's own file, assets/upgrades.json.
UpgradeData LoadUpgradeDataFile(const AssetSources& sources);

} // namespace content

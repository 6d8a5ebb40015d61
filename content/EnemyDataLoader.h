#pragma once

#include "content/DataReader.h"
#include "content/EnemyData.h"

#include <filesystem>
#include <vector>

namespace content {

/// The enemy kinds from assets/enemies.json: a list "enemies" of {"kind" (an enemy PoolID
/// member), "startHealth", "speed", "runSpeed", "startScale" (all above 0), "moneyValue" and
/// "otherDeadArcherCount" (whole numbers, 0 or more), "exp" (0 or more), "explosionPercent"
/// (above 0, at most 1)}; the bomb enemy also has "bomb": {"radius" (above 0), "damage" (0 or
/// more)}. Every enemy kind has exactly one entry; they come back in EnemyKinds order. Throws
/// DataError naming the file and the field for a value out of range, a kind that is not an
/// enemy, listed twice or left out, and a bomb on an enemy that carries none.
std::vector<EnemyData> LoadEnemyData(const DataReader& data);
std::vector<EnemyData> LoadEnemyDataFile(const std::filesystem::path& file);
/// The game's own file, assets/enemies.json.
std::vector<EnemyData> LoadEnemyDataFile();

} // namespace content

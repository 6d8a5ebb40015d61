#pragma once

#include "content/DataReader.h"
#include "content/LevelData.h"

#include <filesystem>
#include <string>
#include <vector>

namespace content {

/// The levels of assets/levels.json (or a file like it), one entry per level scene of
/// `levelScenes`, in that order. Throws DataError naming the file and the field when a value
/// is missing, of the wrong kind or out of range, and when the waves could never be cleared:
/// a group on an area the level has not laid out, a group with more enemies than its area has
/// positions, a wave without enemies, or a level scene without an entry.
std::vector<LevelData> LoadLevelData(const DataReader& data,
                                     const std::vector<std::string>& levelScenes);
std::vector<LevelData> LoadLevelDataFile(const std::filesystem::path& file,
                                         const std::vector<std::string>& levelScenes);
/// The game's own file, assets/levels.json.
std::vector<LevelData> LoadLevelDataFile(const std::vector<std::string>& levelScenes);

} // namespace content

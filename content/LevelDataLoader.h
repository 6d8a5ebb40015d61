#pragma once

#include "content/DataReader.h"
#include "content/EnemyData.h"
#include "content/LevelData.h"

#include <filesystem>
#include <string>
#include <vector>

namespace content {

/// The levels of assets/levels.json (or a file like it), one entry per level scene of
/// `levelScenes`, in that order. Throws DataError naming the file and the field when a value
/// is missing, of the wrong kind or out of range, and when the waves could never be cleared:
/// a group on an area the level has not laid out, a group with more enemies than its area has
/// positions, a wave without enemies, or a level scene without an entry. Each level names its
/// "skills" on offer (skills of `skills` that the game can play, each once) and its
/// "newSkillLimit": at least 2 and at most the skill row's slots, with at least one skill
/// more on offer than the limit, so that every level-up has two different cards to show.
/// The file may list "chapters" (each a unique "name" and an optional "look" of "ground" and
/// "path" colours and a "sky" of colour sets, as assets/color_palette.json writes them); a
/// level may name its "chapter" among them, give itself a "name", and make its enemies
/// tougher or weaker with "enemyHealth" and "enemySpeed", factors on the kinds' own numbers.
/// With `enemies`, every level gets each of those kinds' numbers times its factors.
std::vector<LevelData> LoadLevelData(const DataReader& data,
                                     const std::vector<std::string>& levelScenes,
                                     const std::vector<SkillData>& skills,
                                     const std::vector<EnemyData>& enemies = {});
std::vector<LevelData> LoadLevelDataFile(const std::filesystem::path& file,
                                         const std::vector<std::string>& levelScenes,
                                         const std::vector<SkillData>& skills,
                                         const std::vector<EnemyData>& enemies = {});
/// The game's own file, assets/levels.json.
std::vector<LevelData> LoadLevelDataFile(const std::vector<std::string>& levelScenes,
                                         const std::vector<SkillData>& skills,
                                         const std::vector<EnemyData>& enemies = {});

} // namespace content

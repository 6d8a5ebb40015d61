#pragma once

#include "content/DataReader.h"
#include "levels/LevelManager.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace content {

/// Builds the level template authored under a name.
using LevelTemplateSource =
    std::function<std::shared_ptr<const engine::ObjectTemplate>(const std::string& name)>;

/// The level settings from assets/level_manager.json (or a file like it). Template levels
/// are made by `templates` (by default a plain level of one variant per name). Throws
/// DataError naming the file and the field when a value is missing, of the wrong kind or
/// out of range; a level type without levels is one of those.
std::shared_ptr<Kel::Managers::LevelManager>
LoadLevelManager(const DataReader& data, const LevelTemplateSource& templates = {});
std::shared_ptr<Kel::Managers::LevelManager>
LoadLevelManagerFile(const std::filesystem::path& file, const LevelTemplateSource& templates = {});
/// The game's own file, assets/level_manager.json.
std::shared_ptr<Kel::Managers::LevelManager> LoadLevelManagerFile();

} // namespace content

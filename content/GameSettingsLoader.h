#pragma once

#include "content/DataReader.h"
#include "core/EditorGameSettings.h"

#include <filesystem>
#include <memory>

namespace content {

/// The game settings from assets/game_settings.json (or a file like it). Throws DataError
/// naming the file and the field when a value is missing or out of range.
std::shared_ptr<EditorGameSettings> LoadGameSettings(const DataReader& data);
std::shared_ptr<EditorGameSettings> LoadGameSettingsFile(const std::filesystem::path& file);
/// The game's own file, assets/game_settings.json.
std::shared_ptr<EditorGameSettings> LoadGameSettingsFile();

} // namespace content

#pragma once

#include "content/AssetSources.h"
#include "content/DataReader.h"
#include "core/AssetManager.h"

#include <filesystem>
#include <memory>

namespace content {

/// The asset manager's pairs from assets/asset_manager.json: lists "sprites", "templates",
/// "materials" and "textures" of {"key", "value"}, each value the name of something in
/// `sources`. A list may be left out. Throws DataError naming the file and the field for an
/// unknown name or a key that comes twice in one list. The pairs are not filed yet: that is
/// AssetManager::Initialize, at start-up.
std::shared_ptr<AssetManager> LoadAssetManager(const DataReader& data, const AssetSources& sources);
std::shared_ptr<AssetManager> LoadAssetManagerFile(const std::filesystem::path& file,
                                                   const AssetSources& sources);
/// The game's own file, assets/asset_manager.json.
std::shared_ptr<AssetManager> LoadAssetManagerFile(const AssetSources& sources);

} // namespace content

#pragma once

#include "content/AssetSources.h"
#include "content/DataReader.h"
#include "services/ScriptablePooling.h"

#include <filesystem>
#include <memory>

namespace content {

/// The pool entries from assets/pools.json: a list "poolObjects" of {"poolName" (a PoolID
/// member), "objectTemplate" (the name of a template in `sources`), "objectCount" (0 or
/// more), "goBackOnDisable"}. Every kind has exactly one entry; the entries may stand in any
/// order and come back in PoolID order, entry i serving kind i. Throws DataError naming the
/// file and the field for an unknown kind or template, a negative count, a kind listed twice
/// and kinds left out.
std::shared_ptr<Kel::Managers::Pool::ScriptablePooling>
LoadPoolingData(const DataReader& data, const AssetSources& sources);
std::shared_ptr<Kel::Managers::Pool::ScriptablePooling>
LoadPoolingDataFile(const std::filesystem::path& file, const AssetSources& sources);
/// The game's own file, assets/pools.json.
std::shared_ptr<Kel::Managers::Pool::ScriptablePooling>
LoadPoolingDataFile(const AssetSources& sources);

} // namespace content

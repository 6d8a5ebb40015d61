#pragma once

#include "content/AssetSources.h"
#include "content/DataReader.h"
#include "data/CurrencyManager.h"

#include <filesystem>
#include <memory>

namespace content {

/// The currencies from assets/currencies.json: a list "currencies" of {"currencySign",
/// "currencyImage" (the name of a sprite in `sources`), "currencyAmount" (0 or more; the
/// starting amount of a currency that resets), "resetOnLevelChange"}. A currency's index in
/// the list is its identity. Throws DataError naming the file and the field for an empty
/// list, an unknown sprite, a negative amount, or a money currency (the first) that resets.
std::shared_ptr<Kel::Managers::CurrencyManager> LoadCurrencyData(const DataReader& data,
                                                                 const AssetSources& sources);
std::shared_ptr<Kel::Managers::CurrencyManager>
LoadCurrencyDataFile(const std::filesystem::path& file, const AssetSources& sources);
/// The game's own file, assets/currencies.json.
std::shared_ptr<Kel::Managers::CurrencyManager> LoadCurrencyDataFile(const AssetSources& sources);

} // namespace content

#pragma once

#include "content/AdsData.h"
#include "content/DataReader.h"

#include <filesystem>

namespace content {

/// The advertisements' settings from assets/ads.json: "TestAds" and "Banner" (true or
/// false) and four sets of ad units, "TestIDAndorid", "TestIDIos", "AdsIDAndorid" and
/// "AdsIDIos", each {"banner", "interstitial", "rewarded"} with a unit name that is not empty.
/// Throws DataError naming the file and the field of the first problem.
AdsData LoadAdsData(const DataReader& data);
AdsData LoadAdsDataFile(const std::filesystem::path& file);
/// The game's own file, assets/ads.json.
AdsData LoadAdsDataFile();

} // namespace content

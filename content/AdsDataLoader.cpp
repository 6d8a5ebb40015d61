/*
 * Reads the advertisement settings and checks their shape on the way. The overloads narrow down to
 * one path: the game's own file, then any file, then a reader over its data, which takes the two
 * switches and the four unit sets in a fixed order.
 */
#include "content/AdsDataLoader.h"

#include <string>

namespace content {

namespace {

// Unit names are short; a longer one is a paste gone wrong.
constexpr std::size_t LongestUnit = 200;

// Exactly 200 characters still pass, 201 are refused.
std::string ReadUnit(const DataReader& field) {
    std::string unit = field.Name();
    if (unit.size() > LongestUnit)
        field.Complain("an ad unit is at most " + std::to_string(LongestUnit) +
                       " characters long, this one has " + std::to_string(unit.size()));
    return unit;
}

// The set is checked to be an object before its fields are looked up by name. Fail is given what
// was expected, Complain a full sentence on what is wrong.
engine::AdUnitIds ReadUnits(const DataReader& set) {
    if (!set.IsObject())
        set.Fail("an object with the units \"banner\", \"interstitial\" and \"rewarded\"");
    engine::AdUnitIds units;
    units.banner = ReadUnit(set["banner"]);
    units.interstitial = ReadUnit(set["interstitial"]);
    units.rewarded = ReadUnit(set["rewarded"]);
    return units;
}

} // namespace

AdsData LoadAdsData(const DataReader& data) {
    if (!data.IsObject())
        data.Fail("an object with TestAds, Banner and the ad units");
    AdsData ads;
    ads.TestAds = data["TestAds"].Bool();
    ads.Banner = data["Banner"].Bool();
    ads.TestIDAndorid = ReadUnits(data["TestIDAndorid"]);
    ads.TestIDIos = ReadUnits(data["TestIDIos"]);
    ads.AdsIDAndorid = ReadUnits(data["AdsIDAndorid"]);
    ads.AdsIDIos = ReadUnits(data["AdsIDIos"]);
    return ads;
}

AdsData LoadAdsDataFile(const std::filesystem::path& file) {
    return LoadAdsData(DataReader::Load(file));
}

// The folder comes from a macro, so it is fixed when the game is built.
AdsData LoadAdsDataFile() {
    return LoadAdsDataFile(std::filesystem::path(BOWLINE_ASSET_DIR) / "ads.json");
}

} // namespace content

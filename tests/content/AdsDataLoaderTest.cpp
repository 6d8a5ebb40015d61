/*
 * Feeds ads settings to the loader and checks both the values it reads and the errors it throws.
 * File() gives a complete valid document, and Load() turns it into text and parses that, so the
 * tests pass through the same reader as a file's text would. The bad cases take that document,
 * damage one thing in it and compare the resulting DataError. One test reads the game's own file
 * instead.
 */
#include "content/AdsDataLoader.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <ostream>
#include <string>

namespace content {
namespace {

using Json = nlohmann::ordered_json;

// The list becomes a JSON object and not an array because each item is a pair that begins with a
// string.
Json Units(const std::string& prefix) {
    return {{"banner", prefix + "banner"},
            {"interstitial", prefix + "interstitial"},
            {"rewarded", prefix + "rewarded"}};
}

// Returned by value, so a case can damage its copy without touching the next one.
Json File() {
    return {{"TestAds", false},
            {"Banner", true},
            {"TestIDAndorid", Units("ta-")},
            {"TestIDIos", Units("ti-")},
            {"AdsIDAndorid", Units("pa-")},
            {"AdsIDIos", Units("pi-")}};
}

AdsData Load(const Json& file) {
    return LoadAdsData(DataReader::Parse(file.dump(), "ads.json"));
}

TEST(AdsDataLoaderTest, ReadsTheSwitchesAndEveryUnit) {
    const AdsData ads = Load(File());
    EXPECT_FALSE(ads.TestAds);
    EXPECT_TRUE(ads.Banner);
    EXPECT_EQ(ads.TestIDAndorid.interstitial, "ta-interstitial");
    EXPECT_EQ(ads.TestIDIos.rewarded, "ti-rewarded");
    EXPECT_EQ(ads.AdsIDAndorid.banner, "pa-banner");
    EXPECT_EQ(ads.AdsIDIos.interstitial, "pi-interstitial");
}

TEST(AdsDataLoaderTest, TheGamesOwnFileUsesTheTestUnitsAndNoBanner) {
    const AdsData ads = LoadAdsDataFile();
    EXPECT_TRUE(ads.TestAds);
    EXPECT_FALSE(ads.Banner);
    // Four sets of three give twelve strings. Only emptiness is checked, so the units in the file
    // can change without a change here.
    for (const engine::AdUnitIds* units :
         {&ads.TestIDAndorid, &ads.TestIDIos, &ads.AdsIDAndorid, &ads.AdsIDIos})
        for (const std::string* unit : {&units->banner, &units->interstitial, &units->rewarded})
            EXPECT_FALSE(unit->empty());
}

struct BadCase {
    const char* name;
    std::function<void(Json&)> spoil;
    const char* message;
};

// gtest finds this by name and prints the case's name in place of its raw bytes.
void PrintTo(const BadCase& c, std::ostream* out) {
    *out << c.name;
}

class AdsDataLoaderBadFileTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(AdsDataLoaderBadFileTest, NamesTheFileAndTheField) {
    Json file = File();
    GetParam().spoil(file);
    try {
        Load(file);
        ADD_FAILURE() << "accepted: " << file.dump();
    } catch (const DataError& error) {
        // A part of the message is enough, so a case may stop after the field path, as
        // UnitNotAString does.
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos)
            << error.what();
    }
}

// OverlongUnit uses 201 characters, one more than the 200 its message allows. The last lambda
// turns the case name into part of the test name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdsDataLoaderBadFileTest,
    ::testing::Values(
        BadCase{"MissingSwitch", [](Json& f) { f.erase("Banner"); },
                "ads.json: Banner: is missing"},
        BadCase{"SwitchNotABool", [](Json& f) { f["TestAds"] = "yes"; },
                "ads.json: TestAds: expected true or false"},
        BadCase{"MissingUnitSet", [](Json& f) { f.erase("AdsIDIos"); },
                "ads.json: AdsIDIos: is missing"},
        BadCase{"UnitSetNotAnObject", [](Json& f) { f["TestIDIos"] = "ti-"; },
                "ads.json: TestIDIos: expected an object"},
        BadCase{"EmptyUnit", [](Json& f) { f["AdsIDAndorid"]["rewarded"] = ""; },
                "ads.json: AdsIDAndorid.rewarded: expected a name that is not empty"},
        BadCase{"UnitNotAString", [](Json& f) { f["TestIDAndorid"]["banner"] = 7; },
                "ads.json: TestIDAndorid.banner:"},
        BadCase{"OverlongUnit",
                [](Json& f) { f["TestIDAndorid"]["interstitial"] = std::string(201, 'x'); },
                "ads.json: TestIDAndorid.interstitial: an ad unit is at most 200"},
        BadCase{"NotAnObject", [](Json& f) { f = Json::array(); }, "ads.json: expected an object"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace content

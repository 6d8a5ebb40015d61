/*
 * Checks the lookup of assets by a name read from JSON, once in a ready map and once through a
 * function that makes them on demand. Failures are compared by their whole message, which must
 * give the file, the path of the field and the reason.
 */
#include "content/NamedAssets.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>

namespace content {
namespace {

using Sprites = std::map<std::string, std::shared_ptr<const int>, std::less<>>;

struct NameCase {
    const char* name;
    std::string file;
    /// The whole message, or empty when the name is found.
    std::string error;
};

void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.name;
}

class NamedAssetsTest : public ::testing::TestWithParam<NameCase> {
protected:
    // "blank" is a known name with a null asset, which must be reported just like an unknown name.
    Sprites sprites = {{"coin", std::make_shared<const int>(7)}, {"blank", nullptr}};
};

// `error` stays empty unless a DataError is thrown, so a single comparison at the end serves both
// outcomes. A case that expects a message also fails when nothing is thrown.
TEST_P(NamedAssetsTest, FindsTheNamedAssetOrNamesFileFieldAndName) {
    const NamedAssets named("sprite", sprites);
    std::string error;
    try {
        const DataReader item =
            DataReader::Parse(GetParam().file, "shop.json")["items"].Array().at(0);
        // Compares the shared pointers, so the very asset in the map must come back and not an
        // equal copy.
        EXPECT_EQ(named.Find(item["icon"]), sprites.at("coin"));
    } catch (const DataError& thrown) {
        error = thrown.what();
    }
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Files, NamedAssetsTest,
    ::testing::Values(
        NameCase{"Present", R"({"items": [{"icon": "coin"}]})", ""},
        NameCase{"UnknownName", R"({"items": [{"icon": "gem"}]})",
                 "shop.json: items[0].icon: there is no sprite named \"gem\""},
        NameCase{"NameWithNothingBehindIt", R"({"items": [{"icon": "blank"}]})",
                 "shop.json: items[0].icon: there is no sprite named \"blank\""},
        NameCase{"CaseMatters", R"({"items": [{"icon": "Coin"}]})",
                 "shop.json: items[0].icon: there is no sprite named \"Coin\""},
        NameCase{"EmptyName", R"({"items": [{"icon": ""}]})",
                 "shop.json: items[0].icon: expected a name that is not empty, found text \"\""},
        NameCase{"NotText", R"({"items": [{"icon": 3}]})",
                 "shop.json: items[0].icon: expected text, found a whole number 3"},
        NameCase{"LeftOut", R"({"items": [{}]})", "shop.json: items[0].icon: is missing"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NamedAssetsLookupTest, AssetsMadeOnDemandAreFoundTheSameWay) {
    // The asset type is written out here, whereas the map above lets it be deduced. "level
    // template" turns up in the message as the kind of asset.
    const NamedAssets<std::shared_ptr<const int>> made(
        "level template", [](const std::string& name) {
            // A null result means there is no such asset, so "Swamp" must end in a DataError.
            return name == "Meadow" ? std::make_shared<const int>(1) : nullptr;
        });
    const DataReader list = DataReader::Parse(R"({"levels": ["Meadow", "Swamp"]})", "levels.json");
    EXPECT_EQ(*made.Find(list["levels"].Array().at(0)), 1);
    try {
        made.Find(list["levels"].Array().at(1));
        // Without this the test would pass silently if Find did not throw.
        ADD_FAILURE() << "an unknown template was found";
    } catch (const DataError& error) {
        EXPECT_STREQ(error.what(),
                     "levels.json: levels[1]: there is no level template named \"Swamp\"");
    }
}

} // namespace
} // namespace content

/*
 * Checks how upgrade definitions are read from JSON and how faulty ones are refused. Entry and
 * File build a valid document in memory; a test changes part of it, and Load turns it into text
 * and runs the real parser and loader on it. The parameterised test sends each BadFiles row along
 * the same path and compares the whole error text.
 */
#include "content/UpgradeDataLoader.h"

#include "content/UpgradeIcons.h"
#include "engine/ui/SpriteFactory.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <ostream>
#include <string>

namespace content {
namespace {

using Json = nlohmann::ordered_json;

// A complete, valid entry. The first curve key leaves out its inTangent and the second both
// tangents, so the loader has to fill those in.
Json Entry(const char* kind, const char* name) {
    return {{"upgrade", kind},
            {"name", name},
            {"title", name},
            {"icon", "coin"},
            {"minValue", 0},
            {"maxValue", 10},
            {"maxLevel", 5},
            {"startPrice", 100},
            {"costPerUpdate", 50},
            {"coefficient", 1},
            {"fixedNumber", 2},
            {"valueCurve",
             {{{"time", 0}, {"value", 0}, {"outTangent", 2}}, {{"time", 1}, {"value", 1}}}}};
}

// The order matters: ArcherCount is upgrades[0], Damage upgrades[1] and Income upgrades[2], and
// the expected messages use these indices.
Json File() {
    return {{"upgrades",
             {Entry("ArcherCount", "ArcherCount"), Entry("Damage", "Damage"),
              Entry("Income", "Income")}}};
}

class UpgradeDataLoaderTest : public ::testing::Test {
protected:
    // The entries name "coin" as their icon, and an icon without a sprite is an error, so it has
    // to exist before Load.
    UpgradeDataLoaderTest() { sources.sprites["coin"] = engine::SpriteFactory::Circle(8); }
    UpgradeData Load(const Json& file) {
        return LoadUpgradeData(DataReader::Parse(file.dump(), "upgrades.json"), sources);
    }
    AssetSources sources;
};

TEST_F(UpgradeDataLoaderTest, TheGamesFileSellsArchersDamageAndIncome) {
    AddUpgradeIcons(sources);
    const UpgradeData upgrades = LoadUpgradeDataFile(sources);
    ASSERT_EQ(upgrades.entries.size(), 3u);
    for (const UpgradeKind kind :
         {UpgradeKind::ArcherCount, UpgradeKind::Damage, UpgradeKind::Income})
        ASSERT_NE(upgrades.Of(kind), nullptr);
    for (const UpgradeData::Entry& entry : upgrades.entries) {
        EXPECT_NE(entry.icon, nullptr);
        EXPECT_FALSE(entry.title.empty());
        EXPECT_GT(entry.item->maxLevel, 0);
        EXPECT_FLOAT_EQ(entry.item->value, entry.item->minValue);
    }
}

TEST_F(UpgradeDataLoaderTest, EveryFieldIsReadAndTheEntriesComeInKindOrder) {
    Json file = File();
    // The file now runs Income, Damage, ArcherCount, while the lookups by kind must still find
    // their own entries.
    std::swap(file["upgrades"][0], file["upgrades"][2]);
    file["upgrades"][1]["title"] = "Sharper";
    const UpgradeData upgrades = Load(file);
    ASSERT_EQ(upgrades.entries.size(), 3u);
    EXPECT_EQ(upgrades.Of(UpgradeKind::ArcherCount)->name, "ArcherCount");
    EXPECT_EQ(upgrades.entries[1].title, "Sharper");
    EXPECT_EQ(upgrades.entries[1].icon, sources.sprites["coin"]);
    const auto& item = *upgrades.Of(UpgradeKind::Income);
    EXPECT_EQ(item.maxLevel, 5);
    EXPECT_FLOAT_EQ(item.startPrice, 100.0f);
    EXPECT_FLOAT_EQ(item.currentPrice, 100.0f);
    // A costPerUpdate of 50 divided by a fixedNumber of 2 gives 25; the coefficient of 1 leaves it
    // unchanged.
    EXPECT_EQ(item.PriceStep(1), 25);
    ASSERT_EQ(item.valueCurve.Keys().size(), 2u);
    EXPECT_FLOAT_EQ(item.valueCurve.Keys()[0].outTangent, 2.0f);
    EXPECT_FLOAT_EQ(item.valueCurve.Keys()[1].inTangent, 0.0f) << "a tangent left out is flat";
}

struct BadFile {
    const char* name;
    // Receives the list under "upgrades", not the whole document, and edits it in place.
    std::function<void(Json&)> damage;
    const char* message;
};

void PrintTo(const BadFile& c, std::ostream* out) {
    *out << c.name;
}

class UpgradeDataLoaderBadFileTest : public UpgradeDataLoaderTest,
                                     public ::testing::WithParamInterface<BadFile> {};

TEST_P(UpgradeDataLoaderBadFileTest, NamesTheFileAndTheField) {
    Json file = File();
    GetParam().damage(file["upgrades"]);
    try {
        Load(file);
        // Covers a file that loads without an error. An exception of another type is not caught
        // here, so GoogleTest reports it as a failure.
        FAIL() << "loaded";
    } catch (const DataError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
}

// Each row breaks one thing in a valid file. A price is followed over the levels and not just
// checked field by field: a start of 100 with a costPerUpdate of -100 stands at -50 after two
// levels. Key times must strictly increase, so 0 after 0 is refused as well.
const BadFile BadFiles[] = {
    {"NoLevels", [](Json& u) { u[1]["maxLevel"] = 0; },
     "upgrades.json: upgrades[1].maxLevel: expected a whole number from 1 to 1000, found a "
     "whole number 0"},
    {"ZeroDivisor", [](Json& u) { u[0]["fixedNumber"] = 0; },
     "upgrades.json: upgrades[0].fixedNumber: a number other than 0; every price step is "
     "divided by it"},
    {"MinAboveMax", [](Json& u) { u[2]["minValue"] = 20; },
     "upgrades.json: upgrades[2].maxValue: maxValue must not be below minValue (20.000000)"},
    {"NegativeStartPrice", [](Json& u) { u[0]["startPrice"] = -1; },
     "upgrades.json: upgrades[0].startPrice: expected a number from 0 to 1e+09, found a whole "
     "number -1"},
    {"APriceThatFallsBelowZero", [](Json& u) { u[1]["costPerUpdate"] = -100; },
     "upgrades.json: upgrades[1]: the price after 2 levels would be -50, outside 0 to "
     "2147483647"},
    {"EmptyCurve", [](Json& u) { u[0]["valueCurve"] = Json::array(); },
     "upgrades.json: upgrades[0].valueCurve: the curve needs at least one key {\"time\", "
     "\"value\"}"},
    {"KeysOutOfOrder", [](Json& u) { u[2]["valueCurve"][1]["time"] = 0; },
     "upgrades.json: upgrades[2].valueCurve[1].time: the keys must come in increasing time; "
     "0.000000 does not come after 0.000000"},
    {"KeyWithoutValue", [](Json& u) { u[0]["valueCurve"][0].erase("value"); },
     "upgrades.json: upgrades[0].valueCurve[0].value: is missing"},
    {"SharedName", [](Json& u) { u[2]["name"] = "Damage"; },
     "upgrades.json: upgrades[2].name: \"Damage\" names another upgrade too; their saves "
     "would mix"},
    {"UnknownIcon", [](Json& u) { u[1]["icon"] = "sword"; },
     "upgrades.json: upgrades[1].icon: there is no sprite named \"sword\""},
    {"UnknownKind", [](Json& u) { u[1]["upgrade"] = "Speed"; },
     "upgrades.json: upgrades[1].upgrade: expected one of \"ArcherCount\", \"Damage\", "
     "\"Income\", found text \"Speed\""},
};

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, UpgradeDataLoaderBadFileTest, ::testing::ValuesIn(BadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace content

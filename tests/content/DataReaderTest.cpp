/*
 * Checks how JSON text is read into typed values and how a failed read is reported. Most tests
 * parse text under a made-up file name, walk down it by field name and list index, and then ask
 * for a typed value; a read that must fail goes through ErrorOf, which hands back the message for
 * comparison. A message is built from the file, the place of the value and the complaint, and the
 * place is left out when the value is the top of the file. The last two tests go to the disk or
 * match only the fixed part of a message.
 */
#include "content/DataReader.h"

#include "content/GameSettingsLoader.h"
#include "tests/content/ErrorOf.h"
#include "tests/engine/prefs/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace content {
namespace {

using Testing::ErrorOf;

TEST(DataReaderTest, ReadsTypedValuesWithTheirPlace) {
    const DataReader file = DataReader::Parse(
        R"({"pools": [{"name": "Arrow", "count": 40, "grow": true, "scale": 1.5}]})", "pools.json");
    const DataReader first = file["pools"].Array().at(0);
    EXPECT_EQ(first["name"].Name(), "Arrow");
    EXPECT_EQ(first["count"].Int(0, 1000), 40);
    EXPECT_TRUE(first["grow"].Bool());
    EXPECT_FLOAT_EQ(first["scale"].Float(), 1.5f);
    EXPECT_FLOAT_EQ(first["count"].Float(), 40.0f) << "a whole number is a number too";
    EXPECT_EQ(first["count"].Where(), "pools[0].count");
    // Optional answers false for an absent field, where reading it through the index operator
    // raises "is missing".
    EXPECT_FALSE(first.Optional("missing"));
    // The keys come in the order of the text: sorted by name, "count" would stand first.
    EXPECT_EQ(first.Keys(), (std::vector<std::string>{"name", "count", "grow", "scale"}));
}

// A place is found in the file when asked: equal values elsewhere, lists in lists and a list
// at the top each give the value's own place.
TEST(DataReaderTest, EachValueKnowsItsOwnPlace) {
    // The object {"v": 1} occurs three times, so a search by equal content would give [0].x.v for
    // all three.
    const DataReader file = DataReader::Parse(
        R"([{"x": {"v": 1}, "y": {"v": 1}, "a": [[1, {"b": 2}]]}, {"x": {"v": 1}}])", "t.json");
    const DataReader first = file.Array().at(0);
    const struct {
        DataReader value;
        const char* where;
    } cases[] = {
        {file, ""},
        {first, "[0]"},
        {first["y"]["v"], "[0].y.v"},
        {first["x"]["v"], "[0].x.v"},
        {file.Array().at(1)["x"]["v"], "[1].x.v"},
        {first["a"].Array().at(0).Array().at(1)["b"], "[0].a[0][1].b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.Where(), c.where);
    // The place names the absent field itself, below the object where it was looked for.
    EXPECT_EQ(ErrorOf([&] { first["y"]["w"].Int(); }), "t.json: [0].y.w: is missing");
    // Here the list at the top is at fault, not the field, so the message has no place and names
    // the field in the complaint.
    EXPECT_EQ(ErrorOf([&] { file["w"].Int(); }),
              "t.json: expected an object with a field \"w\", found a list");
}

TEST(DataReaderTest, EveryComplaintNamesFileFieldAndExpectation) {
    const DataReader file = DataReader::Parse(
        R"({"levels": [{"type": "Scenes", "count": -2, "name": "", "speed": "fast"}]})",
        "levels.json");
    const DataReader level = file["levels"].Array().at(0);
    // std::function lets reads with different result types share one table; the results are
    // dropped. The lambdas hold `file` and `level` by reference, so they must run inside this
    // test.
    const struct {
        std::function<void()> read;
        std::string message;
    } cases[] = {
        {[&] { level["missing"].Int(); }, "levels.json: levels[0].missing: is missing"},
        {[&] { level["count"].Int(0, 10); },
         "levels.json: levels[0].count: expected a whole number from 0 to 10, found a whole "
         "number -2"},
        {[&] { level["name"].Name(); },
         "levels.json: levels[0].name: expected a name that is not empty, found text \"\""},
        {[&] { level["speed"].Float(); },
         "levels.json: levels[0].speed: expected a number, found text \"fast\""},
        {[&] {
             // The text is "Scenes", one letter more than an accepted choice, so only a whole
             // match may pass.
             level["type"].Choice({"Scene", "Template"});
         },
         "levels.json: levels[0].type: expected one of \"Scene\", \"Template\", found text "
         "\"Scenes\""},
        {[&] { file["levels"].Keys(); }, "levels.json: levels: expected an object, found a list"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf(c.read), c.message);
}

// A number too large for its field, wherever it stands, is reported at its field. The parser
// itself refuses numbers beyond any type; those still name the field they stood in.
struct LargeNumberCase {
    const char* name;
    std::string text;
    // The read that must fail; it does nothing where Parse already refuses the text.
    std::function<void(const DataReader&)> read;
    std::string message;
};

// GoogleTest finds this by the argument's type and prints the case's name instead of its raw
// bytes.
void PrintTo(const LargeNumberCase& value, std::ostream* out) {
    *out << value.name;
}

class LargeNumberTest : public ::testing::TestWithParam<LargeNumberCase> {};

TEST_P(LargeNumberTest, IsReportedWithFileAndField) {
    const LargeNumberCase& c = GetParam();
    // Parse runs inside the lambda, so an error of the parser and one of the later read are caught
    // alike.
    EXPECT_EQ(ErrorOf([&] { c.read(DataReader::Parse(c.text, "pools.json")); }), c.message);
}

// 1e12 is whole in value but written as a decimal, so a whole number field refuses it.
// 18446744073709551615 is 2^64 - 1; cast to a signed number it would become -1 and slip into -5 to
// 5. 1e300 fits a double but not a float, while 1e999 fits neither. In the text with -4e400 the
// place must drop "b" and "c", whose objects are closed by then.
const LargeNumberCase kLargeNumbers[] = {
    {"DecimalInAWholeNumberField", R"({"pools": [{"count": 1e12}]})",
     [](const DataReader& file) { file["pools"].Array().at(0)["count"].Int(0, 1000); },
     "pools.json: pools[0].count: expected a whole number from 0 to 1000, found a decimal number "
     "1000000000000.0"},
    {"WholeNumberBeyondAnInt", R"({"pools": [{"count": 99999999999}]})",
     [](const DataReader& file) { file["pools"].Array().at(0)["count"].Int(); },
     "pools.json: pools[0].count: expected a whole number from -2147483648 to 2147483647, found "
     "a whole number 99999999999"},
    {"LargestUnsignedDoesNotWrapToMinusOne", R"({"count": 18446744073709551615})",
     [](const DataReader& file) { file["count"].Int(-5, 5); },
     "pools.json: count: expected a whole number from -5 to 5, found a whole number "
     "18446744073709551615"},
    {"BeyondAnyNumberInAList", R"({"pools": [{"sizes": [1, 2, 1e999]}]})", [](const DataReader&) {},
     "pools.json: pools[0].sizes[2]: the number 1e999 is too large to be read"},
    {"BeyondAnyNumberAfterAnObject", R"({"pools": [{"a": 1}, {"b": {"c": 2}, "scale": -4e400}]})",
     [](const DataReader&) {},
     "pools.json: pools[1].scale: the number -4e400 is too large to be read"},
    {"BeyondAnyNumberAsTheWholeFile", "1e999", [](const DataReader&) {},
     "pools.json: the number 1e999 is too large to be read"},
    {"DecimalBeyondAFloat", R"({"speed": 1e300})",
     [](const DataReader& file) { file["speed"].Float(); },
     "pools.json: speed: expected a number from -3.40282e+38 to 3.40282e+38, found a decimal "
     "number 1e+300"},
};

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Numbers, LargeNumberTest, ::testing::ValuesIn(kLargeNumbers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DataReaderTest, AFolderInPlaceOfAFileSaysSo) {
    TempFolder folder;
    const std::filesystem::path file = folder.Path() / "game_settings.json";
    std::filesystem::create_directory(file);
    // The temporary stream closes at the end of the statement, so the folder has its content
    // before it is loaded.
    std::ofstream(file / "inside.txt") << "kept";
    EXPECT_EQ(ErrorOf([&] { DataReader::Load(file); }),
              file.string() + ": is a folder, not a data file");
    // The settings loader must let the reader's message through unchanged.
    EXPECT_EQ(ErrorOf([&] { LoadGameSettingsFile(file); }),
              file.string() + ": is a folder, not a data file");
}

TEST(DataReaderTest, BrokenOrMissingFilesAreReportedByName) {
    // Only the part up to the complaint is matched; what follows it is left open.
    EXPECT_NE(ErrorOf([] {
                  DataReader::Parse("{\"a\": [1, 2", "broken.json");
              }).find("broken.json: is not valid JSON"),
              std::string::npos);
    EXPECT_NE(ErrorOf([] {
                  DataReader::Load("/nonexistent/settings.json");
              }).find("/nonexistent/settings.json: cannot be read"),
              std::string::npos);
}

} // namespace
} // namespace content

#include "content/DataReader.h"

#include <gtest/gtest.h>

namespace content {
namespace {

std::string ErrorOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const DataError& error) {
        return error.what();
    }
    return "no error";
}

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
    EXPECT_FALSE(first.Optional("missing"));
    EXPECT_EQ(first.Keys(), (std::vector<std::string>{"name", "count", "grow", "scale"}));
}

TEST(DataReaderTest, EveryComplaintNamesFileFieldAndExpectation) {
    const DataReader file = DataReader::Parse(
        R"({"levels": [{"type": "Scenes", "count": -2, "name": "", "speed": "fast"}]})",
        "levels.json");
    const DataReader level = file["levels"].Array().at(0);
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
             level["type"].Choice({"Scene", "Template"});
         },
         "levels.json: levels[0].type: expected one of \"Scene\", \"Template\", found text "
         "\"Scenes\""},
        {[&] { file["levels"].Keys(); }, "levels.json: levels: expected an object, found a list"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf(c.read), c.message);
}

TEST(DataReaderTest, BrokenOrMissingFilesAreReportedByName) {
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

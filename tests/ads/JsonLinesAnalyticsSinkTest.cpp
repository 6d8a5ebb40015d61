/*
 * The tests write analytics records through the sink into a file in a temporary folder and read it
 * back with ReadWhole and Lines. They check the text of a line, the size limit that drops the
 * oldest lines, and what happens with a torn line, invalid text or a path that cannot be written.
 * The file is read while the sink still exists, so a record has to be on disk when Write returns.
 */
#include "ads/JsonLinesAnalyticsSink.h"

#include "ads/AnalyticsRecord.h"
#include "engine/core/Log.h"
#include "tests/engine/prefs/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace Kel::Managers {
namespace {

namespace fs = std::filesystem;

// The level number doubles as a serial number, by which the tests tell which lines are left.
AnalyticsRecord Win(int level) {
    return {"LevelSuccess", {{"level_number", level}, {"result", std::string("win")}}};
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string.
std::string ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A newline at the end adds no empty entry, and text after the last newline still counts as a
// line.
std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> lines;
    std::istringstream in(ReadWhole(file));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Each test gets a folder of its own, so no file carries over from one test to another.
class JsonLinesAnalyticsSinkTest : public ::testing::Test {
protected:
    fs::path File() const { return folder.Path() / JsonLinesAnalyticsSink::FileName; }

    TempFolder folder;
};

TEST_F(JsonLinesAnalyticsSinkTest, EachRecordIsOneJsonObjectOnALineOfItsOwn) {
    JsonLinesAnalyticsSink sink(File());
    sink.Write({"LevelStart", {{"level_number", 3}}});
    sink.Write(Win(3));
    const std::vector<std::string> lines = Lines(File());
    ASSERT_EQ(lines.size(), 2u);
    const auto start = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(start["event"], "LevelStart");
    EXPECT_EQ(start["level_number"], 3);
    // The time of writing varies, so only its UTC mark is checked here. The exact text is compared
    // below through Line, which takes the time as an argument.
    EXPECT_TRUE(start["time"].get<std::string>().ends_with("Z")) << lines[0];
    const auto win = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(win["event"], "LevelSuccess");
    EXPECT_EQ(win["result"], "win");
    EXPECT_EQ(JsonLinesAnalyticsSink::Line(Win(3), "2026-03-01T12:00:00Z"),
              R"({"time":"2026-03-01T12:00:00Z","event":"LevelSuccess","level_number":3,)"
              R"("result":"win"})");
}

TEST_F(JsonLinesAnalyticsSinkTest, TheFileStaysUnderItsLimitByDroppingTheOldestLines) {
    constexpr std::uintmax_t limit = 1000;
    // The save database beside it is never touched.
    const fs::path save = folder.Path() / "prefs.db";
    std::ofstream(save, std::ios::binary) << "SQLite format 3";
    JsonLinesAnalyticsSink sink(File(), limit);
    for (int level = 1; level <= 200; ++level) {
        sink.Write(Win(level));
        // Checked after each write, so the file may not exceed the limit even until the next one.
        ASSERT_LE(fs::file_size(File()), limit) << "after level " << level;
    }
    const std::vector<std::string> lines = Lines(File());
    // Guards against a sink that keeps the limit by throwing nearly everything away.
    ASSERT_GT(lines.size(), 5u);
    // The lines left must be the newest, without gaps and in order. With 10 lines left, the first
    // is level 200 - 10 + 1 = 191 and the last is 200.
    int expected = 200 - static_cast<int>(lines.size()) + 1;
    for (const std::string& line : lines)
        EXPECT_EQ(nlohmann::json::parse(line)["level_number"], expected++) << line;
    EXPECT_EQ(ReadWhole(save), "SQLite format 3");
    // The two entries are the analytics file and prefs.db.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 2)
        << "no half-written file is left behind";
}

// The torn text has no newline at its end. Appending straight after it would join the two and make
// the new record unreadable as well.
TEST_F(JsonLinesAnalyticsSinkTest, ALineTornByACrashStaysApartFromTheNextOne) {
    std::ofstream(File(), std::ios::binary) << R"({"event":"LevelStart","level_n)";
    JsonLinesAnalyticsSink sink(File());
    sink.Write(Win(1));
    const std::vector<std::string> lines = Lines(File());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"event":"LevelStart","level_n)");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["level_number"], 1);

    // Dropping old lines goes by whole lines, and a torn one is among the first to go.
    JsonLinesAnalyticsSink small(File(), 200);
    // Five wins of about 80 bytes or more cannot all fit into 200 bytes, so the oldest lines have
    // to go. That every line left parses shows that the torn one went and that no cut fell inside
    // a line.
    for (int level = 2; level <= 6; ++level)
        small.Write(Win(level));
    for (const std::string& line : Lines(File()))
        EXPECT_TRUE(nlohmann::json::accept(line)) << line;
}

// The byte 0xFF never occurs in UTF-8, and the JSON library's dump throws on such text by default.
// The space after the escape matters too: a hex digit there would become part of it.
TEST_F(JsonLinesAnalyticsSinkTest, TextThatIsNotUtf8StillMakesAValidLine) {
    JsonLinesAnalyticsSink sink(File());
    sink.Write({"LevelStart", {{"note", std::string("bad \xff byte")}}});
    const std::vector<std::string> lines = Lines(File());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(nlohmann::json::accept(lines[0])) << lines[0];
}

TEST_F(JsonLinesAnalyticsSinkTest, AWriteThatFailsIsLoggedAndTheGameGoesOn) {
    // Two ways to fail: the parent folder does not exist, or a folder stands where the file should
    // be.
    const fs::path cases[] = {folder.Path() / "missing folder" / "analytics.jsonl",
                              folder.Path() / "a folder"};
    fs::create_directory(folder.Path() / "a folder");
    for (const fs::path& file : cases) {
        engine::LogCapture log;
        JsonLinesAnalyticsSink sink(file, 100);
        EXPECT_NO_THROW(sink.Write(Win(1)));
        EXPECT_NO_THROW(sink.Write(Win(2)));
        // One error for each write, so a failure does not silence the later ones.
        ASSERT_EQ(log.Errors().size(), 2u) << file;
        EXPECT_NE(log.Errors()[0].find(file.string()), std::string::npos) << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find("LevelSuccess"), std::string::npos) << log.Errors()[0];
    }
    // The failed writes must not remove or replace the folder in their way.
    EXPECT_TRUE(fs::is_directory(folder.Path() / "a folder"));
}

} // namespace
} // namespace Kel::Managers

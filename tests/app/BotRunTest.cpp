#include "ProgramRun.h"

#include "engine/prefs/SqlitePreferenceStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace app {
namespace {

using testing::ProgramRun;
using testing::RunProgram;

/// The lines of the program's log that report a level's end.
std::vector<std::string> ResultLines(const std::string& out) {
    std::vector<std::string> results;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("Bot: level "))
            results.push_back(line);
    return results;
}

/// "Bot: level N won after S s" with S in seconds to one decimal; the seconds, or a negative
/// number when the line says anything else.
double WonSeconds(const std::string& line, int level) {
    const std::string before = "Bot: level " + std::to_string(level) + " won after ";
    const std::string after = " s";
    if (!line.starts_with(before) || !line.ends_with(after))
        return -1.0;
    const std::string_view number =
        std::string_view(line).substr(before.size(), line.size() - before.size() - after.size());
    const std::size_t point = number.find('.');
    const auto digits = [](std::string_view part) {
        return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (point == std::string_view::npos || point + 2 != number.size() ||
        !digits(number.substr(0, point)) || !digits(number.substr(point + 1)))
        return -1.0;
    return std::stod(std::string(number));
}

/// A fresh folder for the save file and the program's output.
class BotRun : public ::testing::Test {
protected:
    BotRun() {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~BotRun() override { std::filesystem::remove_all(folder); }

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bowline-bot-" + std::to_string(::getpid()));
    const std::filesystem::path saveDir = folder / "saves";
};

TEST_F(BotRun, HeadlessWinsTheFirstLevelFromAFreshSave) {
    // Fifty seconds of game: the bot wins level 1 in well under that, and the next level,
    // which takes about as long, is still being played when the run stops.
    const ProgramRun run = RunProgram(
        {"--headless", "--bot", "--frames", "3000", "--seed", "7", "--save-dir", saveDir.string()},
        folder, {{"DISPLAY", std::nullopt}});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> results = ResultLines(run.out);
    ASSERT_EQ(results.size(), 1u) << run.out;
    // Level-ups stop the game until a card is taken: the bot takes one each time.
    EXPECT_NE(run.out.find("Bot: took the card "), std::string::npos) << run.out;
    const double seconds = WonSeconds(results.front(), 1);
    EXPECT_GT(seconds, 0.0) << results.front();
    EXPECT_LT(seconds, 50.0) << results.front();

    {
        auto save =
            engine::SqlitePreferenceStore::Open(engine::SqlitePreferenceStore::SaveFileIn(saveDir));
        ASSERT_TRUE(save) << save.error;
        EXPECT_EQ(save.store->GetInt("Level"), 1);
    }
    // The analytics records of the run, beside the save: level 1 started and won, and level 2
    // started.
    std::vector<std::string> records;
    std::istringstream analytics(testing::ReadWhole(saveDir / "analytics.jsonl"));
    for (std::string line; std::getline(analytics, line);)
        records.push_back(line.substr(std::min(line.find("\"event\""), line.size())));
    EXPECT_EQ(records, (std::vector<std::string>{
                           R"("event":"LevelStart","level_number":1})",
                           R"("event":"LevelSuccess","level_number":1,"result":"win"})",
                           R"("event":"LevelStart","level_number":2})"}));
    std::filesystem::remove_all(folder);
}

// Between levels the bot spends what it earned on the upgrade buttons, as a player would, and
// every level it bought is in the save when the run ends.
TEST_F(BotRun, HeadlessBuysUpgradesBetweenLevelsAndTheyAreSaved) {
    const ProgramRun run = RunProgram(
        {"--headless", "--bot", "--frames", "8000", "--seed", "7", "--save-dir", saveDir.string()},
        folder, {{"DISPLAY", std::nullopt}});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> results = ResultLines(run.out);
    ASSERT_GE(results.size(), 2u) << run.out;
    std::istringstream lines(run.out);
    int wins = 0;
    int boughtBeforeAWin = 0;
    std::map<std::string, int> bought;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("Bot: level ") && line.find(" won ") != std::string::npos)
            ++wins;
        const std::string prefix = "Bot: bought the upgrade ";
        if (!line.starts_with(prefix))
            continue;
        boughtBeforeAWin += wins == 0 ? 1 : 0;
        ++bought[line.substr(prefix.size(), line.find(' ', prefix.size()) - prefix.size())];
    }
    EXPECT_EQ(boughtBeforeAWin, 0) << "a fresh save has no money to spend";
    ASSERT_GT(bought["Damage"] + bought["Income"], 0) << run.out;

    auto save =
        engine::SqlitePreferenceStore::Open(engine::SqlitePreferenceStore::SaveFileIn(saveDir));
    ASSERT_TRUE(save) << save.error;
    EXPECT_EQ(save.store->GetInt("Damagelvl"), bought["Damage"]);
    EXPECT_EQ(save.store->GetInt("Incomelvl"), bought["Income"]);
}

} // namespace
} // namespace app

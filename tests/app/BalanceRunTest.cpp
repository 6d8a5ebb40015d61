/*
 * Starts the program itself with --balance and judges it from outside, by its exit code, its
 * output, the CSV and chart it writes and the save it leaves. The BalanceRun fixture gives each
 * test its own folder and points the program's data folder into it; Attempts turns the CSV back
 * into rows that can be checked one against the next. The tests cover a full run, repeatability
 * with a fixed seed, and two refusals: files that cannot be written and a save that is already too
 * far on.
 */
#include "ProgramRun.h"

#include "engine/prefs/SqlitePreferenceStore.h"

#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace app {
namespace {

using testing::ProgramRun;
using testing::ReadWhole;
using testing::RunProgram;

/// One attempt as the CSV gives it.
struct Attempt {
    int level = 0;
    int attempt = 0;
    std::string result;
    bool skipped = false;
    double seconds = 0.0;
    int enemies = 0;
    int kills = 0;
    int archersLost = 0;
    // Money forms a chain: before + earned - spent gives after, and after is the next row's
    // before.
    long long before = 0, earned = 0, spent = 0, after = 0;
};

// Compared as a whole line, so a column that is added, renamed or moved fails here before any cell
// is read by its position.
constexpr const char* Header =
    "level,attempt,result,skipped,seconds,scene,enemies,kills,archers_lost,money_before,"
    "money_earned,money_spent,money_after,skills,upgrades";

/// The rows under the header; a row that does not have the header's fifteen cells, or a
/// number where one belongs, fails the test.
std::vector<Attempt> Attempts(const std::string& csv) {
    std::vector<Attempt> attempts;
    std::istringstream lines(csv);
    std::string line;
    // An EXPECT, since GoogleTest's ASSERT macros return without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(std::getline(lines, line) && line == Header) << csv;
    while (std::getline(lines, line)) {
        // Splits at every comma and knows nothing of quotes, so a quoted name with a comma in it
        // would give too many cells and fail the count below.
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, ',');)
            cells.push_back(cell);
        // An empty last cell (no upgrades bought) leaves no token behind.
        if (line.ends_with(","))
            cells.emplace_back();
        if (cells.size() != 15) {
            ADD_FAILURE() << "a row of " << cells.size() << " cells: " << line;
            continue;
        }
        Attempt a;
        // The std::sto functions throw when there is no number or it does not fit. The row is then
        // reported and left out, and the rest are still read.
        try {
            a.level = std::stoi(cells[0]);
            a.attempt = std::stoi(cells[1]);
            a.result = cells[2];
            a.skipped = cells[3] == "1";
            a.seconds = std::stod(cells[4]);
            a.enemies = std::stoi(cells[6]);
            a.kills = std::stoi(cells[7]);
            a.archersLost = std::stoi(cells[8]);
            a.before = std::stoll(cells[9]);
            a.earned = std::stoll(cells[10]);
            a.spent = std::stoll(cells[11]);
            a.after = std::stoll(cells[12]);
        } catch (const std::exception&) {
            ADD_FAILURE() << "not a number where one belongs: " << line;
            continue;
        }
        // The parsing above reads everything but "1" as false, so the text is checked separately.
        EXPECT_TRUE(cells[3] == "0" || cells[3] == "1") << line;
        EXPECT_FALSE(cells[5].empty()) << "every attempt names its scene: " << line;
        attempts.push_back(a);
    }
    return attempts;
}

/// A fresh folder for the saves and the program's output, and the run's files in it.
class BalanceRun : public ::testing::Test {
protected:
    BalanceRun() {
        // The process id and the test's name keep tests that run at the same time apart. A
        // parameterised test has a slash in its name, which makes a nested folder;
        // create_directories makes the levels in between.
        folder = std::filesystem::temp_directory_path() /
                 ("bowline-balance-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left, since a leftover save
        // would change the run.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~BalanceRun() override { std::filesystem::remove_all(folder); }

    ProgramRun Run(std::vector<std::string> arguments) {
        // The user's own save stays out of it: a balance run without --save-dir keeps none.
        return RunProgram(arguments, folder,
                          {{"DISPLAY", std::nullopt},
                           {"XDG_DATA_HOME", (folder / "data").string()},
                           {"HOME", folder.string()}});
    }

    std::filesystem::path folder;
};

TEST_F(BalanceRun, ANoviceWinsBothTutorialLevelsFirstTimeAndEveryRowAddsUp) {
    const std::filesystem::path csv = folder / "rows.csv";
    const std::filesystem::path chart = folder / "curve.png";
    const ProgramRun run = Run({"--balance", "2", "--bot", "novice", "--seed", "1", "--csv",
                                csv.string(), "--chart", chart.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Run sets XDG_DATA_HOME to this folder, so a save kept by default would show up here.
    EXPECT_FALSE(std::filesystem::exists(folder / "data")) << "no save was written";

    const std::vector<Attempt> attempts = Attempts(ReadWhole(csv));
    ASSERT_FALSE(attempts.empty());
    long long money = 0; // a fresh save holds none
    // These two hold what the next row must be. A loss at level 1, attempt 1 leads to attempt 2 of
    // level 1; a win or a skip there leads to attempt 1 of level 2.
    int expectedLevel = 1;
    int expectedAttempt = 1;
    for (const Attempt& a : attempts) {
        EXPECT_EQ(a.level, expectedLevel);
        EXPECT_EQ(a.attempt, expectedAttempt);
        EXPECT_TRUE(a.result == "won" || a.result == "lost") << a.result;
        EXPECT_GT(a.seconds, 0.0);
        EXPECT_GT(a.enemies, 0);
        EXPECT_GE(a.kills, 0);
        EXPECT_LE(a.kills, a.enemies);
        EXPECT_GE(a.archersLost, 0);
        EXPECT_EQ(a.before, money) << "each attempt starts with what the last one left";
        // Purchases may use what the same attempt earned, so the limit is the sum of both.
        EXPECT_LE(a.spent, a.before + a.earned);
        EXPECT_EQ(a.after, a.before + a.earned - a.spent);
        // No --attempts is given here, and the third loss is the one that gives a level up.
        EXPECT_EQ(a.skipped, a.result == "lost" && a.attempt == 3);
        money = a.after;
        const bool movesOn = a.result == "won" || a.skipped;
        expectedLevel += movesOn ? 1 : 0;
        expectedAttempt = movesOn ? 1 : a.attempt + 1;
    }
    // Each finished level adds one to the starting 1, so two levels end at 3.
    EXPECT_EQ(expectedLevel, 3) << "the run ends after level 2";

    // The finished game's first target: both tutorial levels, each at the first attempt.
    ASSERT_EQ(attempts.size(), 2u) << ReadWhole(csv);
    EXPECT_EQ(attempts[0].result, "won");
    EXPECT_EQ(attempts[1].result, "won");
    EXPECT_NE(run.out.find("[pass] a novice wins every tutorial level (2) at the first attempt"),
              std::string::npos)
        << run.out;

    int width = 0, height = 0, channels = 0;
    // Decoding the file shows that it is a real picture and not just a file that exists. The
    // pixels belong to the caller and go back through stbi_image_free.
    unsigned char* pixels = stbi_load(chart.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    stbi_image_free(pixels);
}

TEST_F(BalanceRun, TheSameSeedSkillAndSaveGiveTheSameRows) {
    std::vector<std::string> csvs;
    // Each pass gets its own save folder. With a shared one the second run would start from the
    // progress of the first, and the rows could not match.
    for (const char* name : {"first", "second"}) {
        const std::filesystem::path csv = folder / (std::string(name) + ".csv");
        const ProgramRun run = Run({"--balance", "2", "--bot", "steady", "--seed", "5", "--csv",
                                    csv.string(), "--save-dir", (folder / name).string()});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        csvs.push_back(ReadWhole(csv));
    }
    EXPECT_FALSE(Attempts(csvs[0]).empty());
    EXPECT_EQ(csvs[0], csvs[1]);
    // The run played in the save it was given.
    auto save = engine::SqlitePreferenceStore::Open(
        engine::SqlitePreferenceStore::SaveFileIn(folder / "first"));
    ASSERT_TRUE(save) << save.error;
    // The stored number counts the levels left behind, so it is 2 after two levels.
    EXPECT_EQ(save.store->GetInt("Level"), 2);
}

struct UnwritableCase {
    const char* name;
    const char* option;
    /// The path under the test's folder; a trailing '/' makes it a folder.
    const char* path;
};

void PrintTo(const UnwritableCase& c, std::ostream* out) {
    *out << c.name;
}

// BalanceRun is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class BalanceRunUnwritable : public BalanceRun,
                             public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(BalanceRunUnwritable, IsReportedBeforeTheRunOnOneLine) {
    const std::filesystem::path path = folder / GetParam().path;
    // A folder under the very name of the output file makes it unwritable. For the other rows the
    // parent folder is left missing on purpose.
    if (std::string(GetParam().path).ends_with("/"))
        std::filesystem::create_directories(path);
    const ProgramRun run = Run({"--balance", "30", GetParam().option, path.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(path.string()), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("cannot be written"), std::string::npos) << run.err;
    // The first line break must also be the last character: in "bad\n" it is at 3, and the size is
    // 4.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    EXPECT_EQ(run.out.find("Bot: level"), std::string::npos) << "no level was played";
}

INSTANTIATE_TEST_SUITE_P(
    Files, BalanceRunUnwritable,
    ::testing::Values(UnwritableCase{"CsvInAMissingFolder", "--csv", "missing/rows.csv"},
                      UnwritableCase{"CsvThatIsAFolder", "--csv", "rows.csv/"},
                      UnwritableCase{"ChartInAMissingFolder", "--chart", "missing/curve.png"}),
    [](const ::testing::TestParamInfo<UnwritableCase>& info) { return info.param.name; });

TEST_F(BalanceRun, ASavePastTheLastLevelIsReportedAndLeftAsItIs) {
    const std::filesystem::path saveDir = folder / "saves";
    {
        // The inner scope drops this handle before the program opens the same file.
        auto save =
            engine::SqlitePreferenceStore::Open(engine::SqlitePreferenceStore::SaveFileIn(saveDir));
        ASSERT_TRUE(save) << save.error;
        // Five levels are behind this save, more than the three the run asks for, so there is
        // nothing left to play.
        save.store->SetInt("Level", 5);
    }
    const ProgramRun run = Run({"--balance", "3", "--save-dir", saveDir.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("past level 3"), std::string::npos) << run.err;
    auto save =
        engine::SqlitePreferenceStore::Open(engine::SqlitePreferenceStore::SaveFileIn(saveDir));
    ASSERT_TRUE(save) << save.error;
    // The refusal must not reset or overwrite the player's progress.
    EXPECT_EQ(save.store->GetInt("Level"), 5);
}

} // namespace
} // namespace app

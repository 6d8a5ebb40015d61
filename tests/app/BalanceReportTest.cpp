/*
 * Feeds hand-made attempts into a balance report and checks what it derives from them: the CSV
 * text, the grouping into levels, the median length of won attempts, the summary and the pass or
 * fail checks. Row and AllWon build the input, and With adds further attempts to a report that
 * already has some. The checks differ by skill, so they are tested from a table whose rows pair a
 * whole report with the outcomes expected of it.
 */
#include "app/BalanceReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app {
namespace {

// The default of 90 seconds lies between the 60 and 120 that the table below uses as the ends of
// the median's range, so rows that leave it out do not upset the duration check.
Bot::LevelResult Row(int level, int attempt, bool won, double seconds = 90.0) {
    Bot::LevelResult row;
    row.level = level;
    row.attempt = attempt;
    row.won = won;
    row.seconds = seconds;
    row.scene = "Level " + std::to_string(level);
    return row;
}

/// A report of `levels` levels, each won at its first attempt in `seconds`.
BalanceReport AllWon(const std::string& skill, int levels, double seconds = 90.0) {
    BalanceReport report(skill, 1, levels, 3);
    for (int level = 1; level <= levels; ++level)
        report.Add(Row(level, 1, true, seconds), false);
    return report;
}

TEST(BalanceReport, CsvHasAHeaderAndOneRowPerAttemptWithOddNamesQuoted) {
    BalanceReport report("steady", 1, 2, 3);
    // The third decimal is there to show the rounding: the CSV gives two decimals, so 12.345
    // becomes 12.35 and 40.0 becomes 40.00.
    Bot::LevelResult first = Row(1, 1, false, 12.345);
    first.enemies = 23;
    first.kills = 20;
    first.archersLost = 3;
    first.moneyEarned = 20;
    first.moneyAfter = 20;
    // Names within a cell are joined by '|'. The comma and the quotes in the second name force the
    // whole cell into quotes, with each inner quote doubled.
    first.skills = {"Fire Arrow", "Bomb, \"big\""};
    report.Add(first, false);
    Bot::LevelResult second = Row(1, 2, true, 40.0);
    second.moneyBefore = 20;
    second.moneySpent = 15;
    second.moneyAfter = 5;
    // Nothing in these names needs quoting, so the cell stays bare. The first attempt has no
    // upgrades and ends in an empty cell instead.
    second.upgrades = {"Damage", "Income"};
    report.Add(second, false);

    EXPECT_EQ(report.Csv(),
              "level,attempt,result,skipped,seconds,scene,enemies,kills,archers_lost,money_before,"
              "money_earned,money_spent,money_after,skills,upgrades\n"
              "1,1,lost,0,12.35,Level 1,23,20,3,0,20,0,20,\"Fire Arrow|Bomb, \"\"big\"\"\",\n"
              "1,2,won,0,40.00,Level 1,0,0,0,20,0,15,5,,Damage|Income\n");
}

TEST(BalanceReport, RetriesBelongToTheirLevelAndAGivenUpLevelHasNoWin) {
    BalanceReport report("steady", 1, 3, 3);
    report.Add(Row(1, 1, true, 70.0), false);
    report.Add(Row(2, 1, false), false);
    report.Add(Row(2, 2, true, 80.0), false);
    report.Add(Row(3, 1, false), false);
    report.Add(Row(3, 2, false), false);
    report.Add(Row(3, 3, false), true);

    const std::vector<BalanceReport::Level> levels = report.Levels();
    // The tests below index the list, so a wrong size must stop here.
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[0].attempts.size(), 1u);
    EXPECT_DOUBLE_EQ(levels[0].WinRate(), 1.0);
    ASSERT_NE(levels[1].win, nullptr);
    EXPECT_EQ(levels[1].win->attempt, 2);
    // One win in two attempts gives 0.5. Level 3, with no win in three, gives 0 and a null win.
    EXPECT_DOUBLE_EQ(levels[1].WinRate(), 0.5);
    EXPECT_EQ(levels[2].win, nullptr);
    EXPECT_DOUBLE_EQ(levels[2].WinRate(), 0.0);
    // The median of the winning attempts alone: 70 and 80.
    EXPECT_DOUBLE_EQ(report.MedianWonSeconds().value_or(-1.0), 75.0);
    // Level 3, attempt 3, lost, with 1 in the skipped column.
    EXPECT_NE(report.Csv().find("3,3,lost,1,"), std::string::npos) << report.Csv();
    EXPECT_NE(report.Summary().find("skipped"), std::string::npos) << report.Summary();
}

TEST(BalanceReport, NoWinHasNoMedian) {
    BalanceReport report("novice", 1, 1, 1);
    // The only attempt is lost, so there is nothing to take a median of, and the duration check
    // has to fail, not pass for lack of data.
    report.Add(Row(1, 1, false), true);
    EXPECT_FALSE(report.MedianWonSeconds());
    EXPECT_NE(report.Summary().find("[FAIL] the median won level"), std::string::npos);
}

struct CheckCase {
    // Also becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must be unique in the table.
    const char* name;
    BalanceReport report;
    /// What each check the skill gets must come to, in order.
    std::vector<bool> passed;
};

// GoogleTest finds this by the argument's type and prints the name in place of the raw bytes of
// the struct.
void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << c.name;
}

class BalanceReportChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(BalanceReportChecks, MeasureTheTargetsOfTheSkill) {
    // A copy, because the parameter is const and the next line changes the report.
    BalanceReport report = GetParam().report;
    // With two tutorial levels, a novice report that holds only level 1 fails its first check even
    // though everything in it was won.
    report.SetTutorialLevels(2);
    const std::vector<BalanceReport::Check> checks = report.Checks();
    // Guards the loop, which reads both lists by the same index.
    ASSERT_EQ(checks.size(), GetParam().passed.size());
    for (std::size_t i = 0; i < checks.size(); ++i)
        EXPECT_EQ(checks[i].passed, GetParam().passed[i])
            << checks[i].what << ": " << checks[i].measured;
}

// Takes the report by value and hands it back, so a table row can extend AllWon in a single
// expression: seven won levels followed by the attempts at levels 8 to 10.
BalanceReport With(BalanceReport report, std::vector<std::pair<Bot::LevelResult, bool>> rows) {
    for (auto& [row, skipped] : rows)
        report.Add(row, skipped);
    return report;
}

// The last outcome in each row is the median check, which holds at exactly 60 and 120 seconds and
// fails at 59.9 and 120.1. Steady rows have one more outcome in the middle, which needs at least
// one loss. For steady, 8 of 10 levels won within two attempts pass and 7 of 10 do not, as
// third-try wins do not count. For expert, 19 of 20 at the first attempt is 95% and passes; 18 of
// 20 is 90% and fails.
INSTANTIATE_TEST_SUITE_P(
    Table, BalanceReportChecks,
    ::testing::Values(
        CheckCase{"NoviceWinsBothTutorialsFirstTime", AllWon("novice", 2), {true, true}},
        CheckCase{
            "NoviceNeedsASecondTryAtTheSecondTutorial",
            With(BalanceReport("novice", 1, 2, 3),
                 {{Row(1, 1, true), false}, {Row(2, 1, false), false}, {Row(2, 2, true), false}}),
            {false, true}},
        CheckCase{"NoviceRunThatStopsBeforeTheSecondTutorial", AllWon("novice", 1), {false, true}},
        // Eight of ten within two attempts, one of them after a loss.
        CheckCase{"SteadyAtEightyPercentWithALoss",
                  With(AllWon("steady", 7), {{Row(8, 1, false), false},
                                             {Row(8, 2, true), false},
                                             {Row(9, 1, false), false},
                                             {Row(9, 2, false), false},
                                             {Row(9, 3, false), true},
                                             {Row(10, 1, false), false},
                                             {Row(10, 2, false), false},
                                             {Row(10, 3, true), false}}),
                  {true, true, true}},
        CheckCase{"SteadyWinningAThirdTryIsNotWithinTwo",
                  With(AllWon("steady", 7), {{Row(8, 1, false), false},
                                             {Row(8, 2, false), false},
                                             {Row(8, 3, true), false},
                                             {Row(9, 1, false), false},
                                             {Row(9, 2, false), false},
                                             {Row(9, 3, true), false},
                                             {Row(10, 1, false), false},
                                             {Row(10, 2, false), false},
                                             {Row(10, 3, true), false}}),
                  {false, true, true}},
        CheckCase{"SteadyThatNeverLoses", AllWon("steady", 10), {true, false, true}},
        CheckCase{
            "ExpertAtNinetyFivePercent",
            With(AllWon("expert", 19), {{Row(20, 1, false), false}, {Row(20, 2, true), false}}),
            {true, true}},
        CheckCase{"ExpertBelowNinetyFivePercent",
                  With(AllWon("expert", 18), {{Row(19, 1, false), false},
                                              {Row(19, 2, true), false},
                                              {Row(20, 1, false), false},
                                              {Row(20, 2, true), false}}),
                  {false, true}},
        CheckCase{"MedianJustShort", AllWon("expert", 3, 59.9), {true, false}},
        CheckCase{"MedianAtTheShortEnd", AllWon("expert", 3, 60.0), {true, true}},
        CheckCase{"MedianAtTheLongEnd", AllWon("expert", 3, 120.0), {true, true}},
        CheckCase{"MedianJustLong", AllWon("expert", 3, 120.1), {true, false}}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

} // namespace
} // namespace app

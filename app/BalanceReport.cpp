/*
 * Turns the attempts of a balance run into levels, target checks, a CSV text and a printed
 * summary. Attempts arrive one by one through Add in the order played, and the rows are the only
 * results stored: Levels groups them afresh on each call, and the median, the checks and the
 * summary build on that grouping. Csv works on the raw rows instead. The grouped levels point into
 * the stored rows, so they hold only until the next Add or the end of the report.
 */
#include "app/BalanceReport.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <utility>

namespace app {

namespace {

/// The finished game's targets.
constexpr double SteadyWinShare = 0.8;
// Shares are compared as fractions of the levels played, not as the rounded percentages that get
// printed.
constexpr double ExpertWinShare = 0.95;
// Seconds of game time; both ends count as within the target.
constexpr double ShortestMedian = 60.0;
constexpr double LongestMedian = 120.0;

// The precision comes from `decimals` and the last digit is rounded, so 61.25 s never prints more
// places than asked for. Text beyond 63 characters would be cut to fit the buffer.
std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// For display only, rounded to a whole percent. 189 of 199 prints as 95%, yet the expert check
// works with the counts and needs 0.95 * 199 = 189.05, so it fails. A `whole` of zero gives a dash
// instead of a division by zero.
std::string Percent(int part, int whole) {
    return whole > 0 ? Fixed(100.0 * part / whole, 0) + "%" : "-";
}

/// A cell as CSV wants it: quoted when it holds a separator, a quote or a line break.
std::string Cell(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char ch : text) {
        // A quote inside a quoted cell is doubled, so a"b becomes "a""b".
        if (ch == '"')
            quoted += '"';
        quoted += ch;
    }
    return quoted + "\"";
}

// Two items A and B give A|B, and an empty list gives an empty cell. The bar is not one of the
// characters that make Cell add quotes.
std::string Joined(const std::vector<std::string>& items) {
    std::string joined;
    for (const std::string& item : items)
        joined += (joined.empty() ? "" : "|") + item;
    return joined;
}

/// Pads `text` to `width` characters, on the left for numbers.
std::string Column(const std::string& text, std::size_t width, bool right) {
    // Text that is too long is kept whole, which pushes the rest of its table row to the right.
    // The check also keeps the subtraction below from wrapping round, since sizes are unsigned.
    if (text.size() >= width)
        return text;
    const std::string pad(width - text.size(), ' ');
    return right ? pad + text : text + pad;
}

} // namespace

// A level won on its third attempt gives 1/3, and one given up gives 0. The guard covers a Level
// made by hand; those from Levels() hold at least one attempt.
double BalanceReport::Level::WinRate() const {
    if (attempts.empty())
        return 0.0;
    const auto won = std::count_if(attempts.begin(), attempts.end(),
                                   [](const Bot::LevelResult* row) { return row->won; });
    return static_cast<double>(won) / static_cast<double>(attempts.size());
}

// `lastLevel` and `attempts` are the limits the run was given, not what it reached. The tutorial
// count is not known yet and stays 0 until SetTutorialLevels.
BalanceReport::BalanceReport(std::string skill, std::uint64_t seed, int lastLevel, int attempts)
    : skill_(std::move(skill)), seed_(seed), lastLevel_(lastLevel), attempts_(attempts) {}

// Both vectors must grow together, because Csv pairs them by index. Growing the rows may move them
// in memory, which leaves the pointers in any Level obtained earlier dangling.
void BalanceReport::Add(Bot::LevelResult result, bool skipped) {
    rows_.push_back(std::move(result));
    skipped_.push_back(skipped);
}

// Rows for level 3 attempt 1 (lost), level 3 attempt 2 (won) and level 4 attempt 1 (won) give two
// levels, the first with two attempts and its win pointing at the second row. This relies on the
// rows being in the order played.
std::vector<BalanceReport::Level> BalanceReport::Levels() const {
    std::vector<Level> levels;
    for (const Bot::LevelResult& row : rows_) {
        // A new level starts with every first attempt; retries follow their level.
        if (levels.empty() || row.attempt == 1 || row.level != levels.back().level)
            levels.push_back({row.level, row.scene, {}, nullptr});
        levels.back().attempts.push_back(&row);
        // The first win stays, should a level hold more than one.
        if (row.won && !levels.back().win)
            levels.back().win = &row;
    }
    return levels;
}

std::optional<double> BalanceReport::MedianWonSeconds() const {
    std::vector<double> seconds;
    for (const Level& level : Levels())
        if (level.win)
            seconds.push_back(level.win->seconds);
    if (seconds.empty())
        return std::nullopt;
    std::sort(seconds.begin(), seconds.end());
    // With 50, 70, 90 and 130 s, `middle` is 2 and the result is (70 + 90) / 2 = 80. With three
    // values `middle` is 1, the central one.
    const std::size_t middle = seconds.size() / 2;
    return seconds.size() % 2 ? seconds[middle] : (seconds[middle - 1] + seconds[middle]) / 2.0;
}

// The skill name picks the checks, and a name other than the three below gets just the median
// check, which applies to every run.
std::vector<BalanceReport::Check> BalanceReport::Checks() const {
    const std::vector<Level> levels = Levels();
    const int played = static_cast<int>(levels.size());
    int firstTime = 0;
    int withinTwo = 0;
    int lost = 0;
    for (const Level& level : levels) {
        // A level without a win counts in neither sum but still counts as played, so giving up
        // lowers both shares.
        firstTime += level.win && level.win->attempt == 1 ? 1 : 0;
        withinTwo += level.win && level.win->attempt <= 2 ? 1 : 0;
    }
    // Lost attempts are counted, not lost levels: a level lost twice and then won adds 2.
    for (const Bot::LevelResult& row : rows_)
        lost += row.won ? 0 : 1;
    const std::string range = levels.empty() ? std::string("no level")
                                             : "levels " + std::to_string(levels.front().level) +
                                                   "-" + std::to_string(levels.back().level);

    std::vector<Check> checks;
    if (skill_ == "novice") {
        // Levels numbered up to the tutorial count are tutorials. With a count of 3 and a save
        // that starts on level 2, only 2 and 3 are played, so the check fails with "2 of 3 won
        // first time (not all played)". A count of 0 fails too.
        int tutorialsFirstTime = 0;
        int tutorialsPlayed = 0;
        for (const Level& level : levels)
            if (level.level <= tutorialLevels_) {
                ++tutorialsPlayed;
                tutorialsFirstTime += level.win && level.win->attempt == 1 ? 1 : 0;
            }
        checks.push_back({"a novice wins every tutorial level (" + std::to_string(tutorialLevels_) +
                              ") at the first attempt",
                          tutorialLevels_ > 0 && tutorialsPlayed == tutorialLevels_ &&
                              tutorialsFirstTime == tutorialLevels_,
                          std::to_string(tutorialsFirstTime) + " of " +
                              std::to_string(tutorialLevels_) + " won first time" +
                              (tutorialsPlayed < tutorialLevels_ ? " (not all played)" : "")});
    }
    if (skill_ == "steady") {
        // Without `played > 0` an empty run would pass, as 0 >= 0 holds. With 9 levels the bar is
        // 7.2, so 7 wins within two attempts fail and 8 pass.
        checks.push_back({"steady wins at least 80% of the levels within two attempts",
                          played > 0 && withinTwo >= SteadyWinShare * played,
                          std::to_string(withinTwo) + " of " + std::to_string(played) + " (" +
                              Percent(withinTwo, played) + "), " + range});
        checks.push_back(
            {"steady loses at least once", lost > 0, std::to_string(lost) + " attempts lost"});
    }
    if (skill_ == "expert")
        checks.push_back({"an expert wins at least 95% of the levels at the first attempt",
                          played > 0 && firstTime >= ExpertWinShare * played,
                          std::to_string(firstTime) + " of " + std::to_string(played) + " (" +
                              Percent(firstTime, played) + "), " + range});
    const std::optional<double> median = MedianWonSeconds();
    // No won level means no median, and the check then fails instead of being left out.
    checks.push_back({"the median won level lasts 60-120 s of game time",
                      median && *median >= ShortestMedian && *median <= LongestMedian,
                      median ? Fixed(*median, 1) + " s" : std::string("no level won")});
    return checks;
}

std::string BalanceReport::Csv() const {
    std::string csv = "level,attempt,result,skipped,seconds,scene,enemies,kills,archers_lost,"
                      "money_before,money_earned,money_spent,money_after,skills,upgrades\n";
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const Bot::LevelResult& row = rows_[i];
        // The cells must stay in the order of the header's names; nothing else ties the two
        // together.
        const std::vector<std::string> cells{std::to_string(row.level),
                                             std::to_string(row.attempt),
                                             row.won ? "won" : "lost",
                                             skipped_[i] ? "1" : "0",
                                             Fixed(row.seconds, 2),
                                             row.scene,
                                             std::to_string(row.enemies),
                                             std::to_string(row.kills),
                                             std::to_string(row.archersLost),
                                             std::to_string(row.moneyBefore),
                                             std::to_string(row.moneyEarned),
                                             std::to_string(row.moneySpent),
                                             std::to_string(row.moneyAfter),
                                             Joined(row.skills),
                                             Joined(row.upgrades)};
        for (std::size_t c = 0; c < cells.size(); ++c)
            csv += (c ? "," : "") + Cell(cells[c]);
        csv += '\n';
    }
    return csv;
}

std::string BalanceReport::Summary() const {
    const std::vector<Level> levels = Levels();
    std::string out = "Balance run: skill " + skill_ + ", seed " + std::to_string(seed_) +
                      ", up to level " + std::to_string(lastLevel_) + ", at most " +
                      std::to_string(attempts_) + " attempts per level\n";
    out += "(seconds, kills and archers lost of the winning or the last attempt; money earned and "
           "upgrades bought over all attempts)\n";
    out += "level  scene       attempts  result   seconds  kills  archers lost  earned  upgrades\n";
    int won = 0;
    for (const Level& level : levels) {
        // Levels() never makes a level without an attempt, so back() is valid when there is no
        // win.
        const Bot::LevelResult& last = level.win ? *level.win : *level.attempts.back();
        // Money and upgrades are summed over the retries as well, unlike the seconds, kills and
        // archers, which come from the one attempt picked above.
        std::int64_t earned = 0;
        std::size_t upgrades = 0;
        for (const Bot::LevelResult* row : level.attempts) {
            earned += row->moneyEarned;
            upgrades += row->upgrades.size();
        }
        won += level.win ? 1 : 0;
        // The widths and two-space gaps here match the heading line above, so a change to one
        // needs the same change in the other.
        out += Column(std::to_string(level.level), 5, true) + "  " +
               Column(level.scene, 10, false) + "  " +
               Column(std::to_string(level.attempts.size()), 8, true) + "  " +
               Column(level.win ? "won" : "skipped", 7, false) + "  " +
               Column(Fixed(last.seconds, 1), 7, true) + "  " +
               Column(std::to_string(last.kills) + "/" + std::to_string(last.enemies), 5, true) +
               "  " + Column(std::to_string(last.archersLost), 12, true) + "  " +
               Column(std::to_string(earned), 6, true) + "  " +
               Column(std::to_string(upgrades), 8, true) + "\n";
    }
    const int played = static_cast<int>(levels.size());
    const std::optional<double> median = MedianWonSeconds();
    out += "Won " + std::to_string(won) + " of " + std::to_string(played) + " levels (" +
           Percent(won, played) + ") in " + std::to_string(rows_.size()) +
           " attempts; median won level " + (median ? Fixed(*median, 1) + " s" : std::string("-")) +
           "\n";
    out += "Checks of the finished game's targets:\n";
    for (const Check& check : Checks())
        out += std::string(check.passed ? "  [pass] " : "  [FAIL] ") + check.what + ": " +
               check.measured + "\n";
    return out;
}

bool BalanceReport::WriteCsv(const std::filesystem::path& file, std::string& error) const {
    // Binary mode keeps the line ends as Csv() wrote them on every platform.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "balance rows '" + file.string() + "' cannot be written: the file cannot be " +
                "created (" + std::strerror(errno) + ")";
        return false;
    }
    const std::string csv = Csv();
    out.write(csv.data(), static_cast<std::streamsize>(csv.size()));
    // Closing flushes what is still buffered, so a disk that fills up at the end shows in the
    // stream's state below. Testing before the close could miss it.
    out.close();
    if (!out) {
        error = "balance rows '" + file.string() + "' cannot be written: writing the file failed";
        return false;
    }
    return true;
}

} // namespace app

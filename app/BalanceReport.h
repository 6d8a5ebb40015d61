#pragma once

#include "app/Bot.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

/// What a balance run found: one row per attempt at a level, as the bot reported it, and what
/// they add up to per level and over the run, with the checks the finished game must pass.
class BalanceReport {
public:
    /// One level as the run played it: its attempts, in order.
    struct Level {
        int level = 0;
        std::string scene;
        std::vector<const Bot::LevelResult*> attempts;
        /// The attempt that won it; null when it was given up.
        const Bot::LevelResult* win = nullptr;
        /// Won attempts over attempts, 0 to 1.
        double WinRate() const;
    };

    /// A check of the finished game's targets, as the summary prints it.
    struct Check {
        std::string what;
        bool passed = false;
        /// What the run measured.
        std::string measured;
    };

    BalanceReport(std::string skill, std::uint64_t seed, int lastLevel, int attempts);

    /// Adds the next attempt; `skipped`: the run gave the level up after it.
    void Add(Bot::LevelResult result, bool skipped);
    /// The game's count of tutorial levels, for the tutorial check.
    void SetTutorialLevels(int count) { tutorialLevels_ = count; }

    const std::vector<Bot::LevelResult>& Rows() const { return rows_; }
    /// The levels in the order played.
    std::vector<Level> Levels() const;
    /// The winning attempts' seconds, middle value (mean of the two middle ones); nothing
    /// when no level was won.
    std::optional<double> MedianWonSeconds() const;
    /// The checks that apply to this run's skill.
    std::vector<Check> Checks() const;

    /// The rows with a header line, comma-separated; lists within a cell are separated by '|'.
    std::string Csv() const;
    /// A table of the levels, the run's totals and the checks, for a terminal.
    std::string Summary() const;
    /// Writes Csv() to `file`, replacing it. False with `error` naming the file otherwise.
    bool WriteCsv(const std::filesystem::path& file, std::string& error) const;

    const std::string& Skill() const { return skill_; }
    int LastLevel() const { return lastLevel_; }

private:
    std::string skill_;
    std::uint64_t seed_ = 0;
    int lastLevel_ = 0;
    int attempts_ = 0;
    int tutorialLevels_ = 0;
    std::vector<Bot::LevelResult> rows_;
    std::vector<bool> skipped_;
};

} // namespace app

/*
 * Plays the game without a person at the controls and turns the results into files, a summary and
 * an exit code. Run first tests the output paths and the save's level, then hands the frame loop
 * to Play, where the bot's callback adds each finished attempt to the report. The report keeps its
 * own rows, so it outlives the runtime and is written after the game has shut down, even when the
 * run was cut short.
 */
#include "app/BalanceRun.h"

#include "app/BalanceChart.h"
#include "app/BalanceReport.h"
#include "app/Bot.h"
#include "content/GameScenes.h"
#include "core/MainManager.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"
#include "levels/GameManager.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <system_error>

namespace app {

namespace {

// A fixed step of game time, whatever the real time a frame takes.
constexpr float Frame = 1.0f / 60.0f;

// A flag of this type may be written from a signal handler; the frame loop polls it.
volatile std::sig_atomic_t interrupted = 0;

void NoteInterrupt(int) {
    interrupted = 1;
}

// Messages go to standard error, which leaves standard output to the summary.
void Say(const std::string& line) {
    std::fprintf(stderr, "bowline: %s\n", line.c_str());
}

/// Whether `file` can be written, found out before a long run rather than after it. A file
/// that is already there is left as it is; one made for the test is removed again.
bool Writable(const std::filesystem::path& file, const char* what) {
    std::error_code ignored;
    // Asked before the open below, which creates a missing file and would make the answer yes
    // every time.
    const bool existed = std::filesystem::exists(file, ignored);
    if (std::filesystem::is_directory(file, ignored)) {
        Say(std::string(what) + " '" + file.string() + "' cannot be written: it is a folder");
        return false;
    }
    // Append mode leaves existing content alone, where a plain open for writing would empty it.
    // The temporary stream is closed by the end of this statement, before the file is removed.
    const bool opened = std::ofstream(file, std::ios::binary | std::ios::app).is_open();
    if (!existed)
        std::filesystem::remove(file, ignored);
    if (!opened)
        Say(std::string(what) + " '" + file.string() +
            "' cannot be written: the file cannot be created there");
    return opened;
}

} // namespace

// `options.balanceLevels` must be set, as it is read without a test. Returns 0 only when the last
// level was done and each requested file was written.
int BalanceRun::Run(std::unique_ptr<engine::PreferenceStore> save, const LaunchOptions& options,
                    const content::GameContent& game) {
    if ((options.csv && !Writable(*options.csv, "balance rows")) ||
        (options.chart && !Writable(*options.chart, "chart")))
        return 1;
    const int lastLevel = *options.balanceLevels;
    // The save holds the level below the one to play: a stored 4 means level 5 is next, so a run
    // up to level 4 is refused. It has to be read here, before the save moves into the runtime.
    const int from = save->GetInt("Level") + 1;
    if (from > lastLevel) {
        Say("the save is already past level " + std::to_string(lastLevel) + " (it is on level " +
            std::to_string(from) + "): a balance run needs a fresh save or a larger --balance");
        return 1;
    }
    BalanceReport report(options.botSkill.name, options.seed.value_or(0), lastLevel,
                         options.attempts);
    Outcome outcome = Outcome::Finished;
    {
        engine::Runtime runtime;
        runtime.SetPreferences(std::move(save));
        outcome = Play(runtime, options, game, report);
    }

    // The game has shut down by now, so its last words come before the summary.
    bool written = true;
    std::string error;
    // A failed CSV does not hold back the chart or the summary; it only turns the exit code to 1.
    if (options.csv && !report.WriteCsv(*options.csv, error)) {
        Say(error);
        written = false;
    }
    if (options.chart && !BalanceChart::Write(report, *options.chart, error)) {
        Say(error);
        written = false;
    }
    std::fputs(report.Summary().c_str(), stdout);
    std::fflush(stdout);
    switch (outcome) {
    case Outcome::Stuck:
        Say("the balance run stopped: " + std::to_string(MaxFramesPerAttempt) +
            " frames went by without an attempt ending, after " +
            std::to_string(report.Rows().size()) + " attempts");
        return 1;
    case Outcome::Interrupted:
        Say("the balance run was interrupted after " + std::to_string(report.Rows().size()) +
            " attempts; the report holds those");
        return 1;
    case Outcome::Finished:
        break;
    }
    return written ? 0 : 1;
}

BalanceRun::Outcome BalanceRun::Play(engine::Runtime& runtime, const LaunchOptions& options,
                                     const content::GameContent& game, BalanceReport& report) {
    // Cleared before the handlers go in, so a signal noted in an earlier run cannot end this one.
    interrupted = 0;
    auto previousInt = std::signal(SIGINT, NoteInterrupt);
    auto previousTerm = std::signal(SIGTERM, NoteInterrupt);
    content::RegisterGameScenes(runtime.Scenes(), game);
    content::StartGame(runtime.Scenes());

    const int lastLevel = report.LastLevel();
    bool finished = false;
    std::uint64_t framesSinceResult = 0;
    Bot bot(runtime, options.botSkill, options.seed.value_or(0));
    // Called from within AfterFrame, before the bot taps the panel's button. That order lets
    // LevelSuccess below take effect ahead of the tap on retry.
    bot.OnResult([&](const Bot::LevelResult& result) {
        framesSinceResult = 0;
        // With 3 attempts allowed, a loss on attempt 2 is retried and a loss on attempt 3 gives
        // the level up.
        const bool givenUp = !result.won && result.attempt >= options.attempts;
        report.Add(result, givenUp);
        // A loss on the last level with attempts left does not end the run. Once that level is
        // done, the return skips LevelSuccess, as no further level is wanted.
        if ((result.won || givenUp) && result.level >= lastLevel) {
            finished = true;
            return;
        }
        // Moving on counts the level as done, the way winning it does, so the play order
        // goes on as it would; the fail panel's retry then loads the next level.
        if (givenUp)
            if (Kel::Managers::GameManager* flow =
                    Kel::Managers::MainManager::Instance()->GameManager())
                flow->LevelSuccess(nullptr);
    });

    Outcome outcome = Outcome::Finished;
    while (!finished) {
        if (interrupted) {
            outcome = Outcome::Interrupted;
            break;
        }
        runtime.Step(Frame);
        // The bot acts on the state the step has just produced, so its presses are queued for a
        // later frame.
        bot.AfterFrame();
        // The count restarts with each result, so the limit applies per attempt: 108,000 frames at
        // 1/60 s are 1,800 s.
        if (++framesSinceResult > MaxFramesPerAttempt) {
            outcome = Outcome::Stuck;
            break;
        }
    }
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);
    // Taken while the runtime still lives, since Run prints the summary after it is gone. The
    // count stays 0 if either manager is missing, and a novice run then fails its tutorial check.
    if (const Kel::Managers::MainManager* main = Kel::Managers::MainManager::Instance())
        if (const Kel::Managers::GameManager* flow = main->GameManager())
            report.SetTutorialLevels(flow->tutorialLevelCount);
    return outcome;
}

} // namespace app

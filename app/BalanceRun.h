#pragma once

#include "app/LaunchOptions.h"

#include <memory>

namespace content {
struct GameContent;
}
namespace engine {
class PreferenceStore;
class Runtime;
} // namespace engine

namespace app {

/// A balance run (--balance N): the bot plays headless, from the level the save is on up to
/// level N, as a player would: it buys upgrades between levels, retries a level it lost, and
/// after the last allowed attempt moves on to the next level as if it had been won (so the run
/// always ends). Every attempt is a row of the report, which goes to the CSV file, the chart
/// and a summary on standard output. Exit codes as Program's.
class BalanceReport;

class BalanceRun {
public:
    /// Frames one attempt may take (with its shopping and panels) before the run is declared
    /// stuck: half an hour of game.
    static constexpr int MaxFramesPerAttempt = 30 * 60 * 60;

    /// Plays from the save `save`; the summary is printed once the game has shut down.
    static int Run(std::unique_ptr<engine::PreferenceStore> save, const LaunchOptions& options,
                   const content::GameContent& game);

private:
    enum class Outcome { Finished, Stuck, Interrupted };

    /// Runs the frames until the last level is done, filling `report`.
    static Outcome Play(engine::Runtime& runtime, const LaunchOptions& options,
                        const content::GameContent& game, BalanceReport& report);
};

} // namespace app

#pragma once

#include "app/LaunchOptions.h"

namespace app {

/// The program from its launch options to its exit code: reads the game's data files, opens
/// the save file (a balance run without --save-dir plays on a fresh save kept in memory), then
/// runs a balance run, runs headless or opens the window with sound and rumble (WindowPlay,
/// from the window module), starts the game, runs the frames and saves the screenshot. Exit
/// codes: 0 done, 1 something needed could not be had (the data files, the window module, the
/// save file, a display, the screenshot file, a balance run's files) or a balance run could
/// not finish. Messages go to stderr, one line each.
class Program {
public:
    static constexpr int Done = 0;
    static constexpr int Failed = 1;

    static int Run(const LaunchOptions& options);
};

} // namespace app

#pragma once

/// How the player asked the game to be shown: the debug overlay, the frame timings, and
/// reduced motion (no camera shake). One set for the process, set from the command line and
/// switched by keys in the window; the program and every test fixture that changes it call
/// Reset() first, so no run inherits another's choices.
class DisplayOptions {
public:
    static DisplayOptions& Current();
    static void Reset();

    /// The player's saved switch for reduced motion (1 = on), kept with the other settings.
    static constexpr const char* ReducedMotionKey = "ReducedMotion";
    /// Reduced motion for this run (the option) or saved by the player.
    static bool MotionReduced();
    /// The player's saved switch alone; off when never saved.
    static bool SavedMotionReduced();
    /// Stores the player's switch; the game reads it at once.
    static void SaveMotionReduced(bool reduced);

    bool debugOverlay = false;
    bool frameTimings = false;
    bool reducedMotion = false;
};

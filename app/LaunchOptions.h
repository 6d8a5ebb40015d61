#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace app {

/// How the program was asked to run, as read from its command line.
struct LaunchOptions {
    /// The window's size in pixels (also the UI's screen size when headless).
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    /// Folder of the save file; nullopt: the default save file.
    std::optional<std::filesystem::path> saveDir;
    /// Seeds the game's shared random generator, so a run can be repeated.
    std::optional<std::uint64_t> seed;
    bool mute = false;
    /// No advertisements this run: the player refuses the consent they need.
    bool noAds = false;
    /// No window and no sound device; frames of exactly 1/60 s run as fast as they can.
    bool headless = false;
    /// The game plays itself through the pointer, in the window or headless.
    bool bot = false;
    /// Stop after this many frames; nullopt: run until the window closes (or, headless,
    /// until the program is interrupted).
    std::optional<std::uint64_t> frames;
    /// The debug overlay (F3 in the window), the frame timings (F2) and no camera shake.
    bool debugOverlay = false;
    bool frameTimings = false;
    bool reducedMotion = false;
    /// Save a PNG of the last frame here when the program ends.
    std::optional<std::filesystem::path> screenshot;

    bool operator==(const LaunchOptions&) const = default;
};

} // namespace app

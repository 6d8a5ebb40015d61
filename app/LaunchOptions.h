#pragma once

#include "app/BotSkill.h"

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
    /// No window and no sound device; frames of exactly 1/60 s run as fast as they can.
    bool headless = false;
    /// The game plays itself through the pointer, in the window or headless.
    bool bot = false;
    /// How well it plays (--bot novice|steady|expert; plain --bot is steady).
    BotSkill botSkill = BotSkill::Steady();
    /// A balance run: the bot plays from the save's level up to this level headless, and
    /// every attempt becomes a row of the report.
    std::optional<int> balanceLevels;
    /// Where the balance run writes its rows (CSV) and its chart (PNG).
    std::optional<std::filesystem::path> csv;
    std::optional<std::filesystem::path> chart;
    /// Attempts a balance run gives each level before it moves on.
    static constexpr int DefaultAttempts = 3;
    int attempts = DefaultAttempts;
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

#include "app/Program.h"

#include "ads/JsonLinesAnalyticsSink.h"
#include "app/BalanceRun.h"
#include "app/Bot.h"
#include "app/GameStart.h"
#include "app/WindowModule.h"
#include "app/WindowPlay.h"
#include "content/GameScenes.h"
#include "engine/math/Random.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Screen.h"
#include "presentation/DisplayOptions.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

namespace app {

namespace {

constexpr float HeadlessFrame = 1.0f / 60.0f;

volatile std::sig_atomic_t interrupted = 0;

void NoteInterrupt(int) {
    interrupted = 1;
}

void Say(const std::string& line) {
    std::fprintf(stderr, "bowline: %s\n", line.c_str());
}

int RunHeadless(engine::Runtime& runtime, const LaunchOptions& options,
                const content::GameContent& game) {
    // Stopping with Ctrl+C ends the loop, so the runtime shuts its scenes down as usual.
    interrupted = 0;
    auto previousInt = std::signal(SIGINT, NoteInterrupt);
    auto previousTerm = std::signal(SIGTERM, NoteInterrupt);
    GameStart::Run(runtime, options, game);
    std::optional<Bot> bot;
    if (options.bot)
        bot.emplace(runtime, options.botSkill, options.seed.value_or(0));
    for (std::uint64_t frame = 0; !options.frames || frame < *options.frames; ++frame) {
        if (interrupted)
            break;
        runtime.Step(HeadlessFrame);
        if (bot)
            bot->AfterFrame();
    }
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);
    return Program::Done;
}

} // namespace

int Program::Run(const LaunchOptions& options) {
    if (options.seed)
        engine::Random::Shared().Seed(*options.seed);
    engine::RenderSettings::Reset();
    engine::Screen::SetSize(options.width, options.height);
    DisplayOptions::Reset();
    DisplayOptions::Current().debugOverlay = options.debugOverlay;
    DisplayOptions::Current().frameTimings = options.frameTimings;
    DisplayOptions::Current().reducedMotion = options.reducedMotion;

    // The game does not start on broken data; the files are read before anything opens.
    content::GameContent game;
    try {
        game = content::LoadGameContent();
    } catch (const std::exception& problem) {
        Say(problem.what());
        return Failed;
    }

    // A balance run starts from a fresh save that is thrown away, unless it is given one.
    if (options.balanceLevels && !options.saveDir)
        return BalanceRun::Run(std::make_unique<engine::MemoryPreferenceStore>(), options, game);

    // The window's part of the program is loaded before the save is touched: without it
    // nothing can be played, and the save stays as it was.
    WindowPlay::Entry playInWindow = nullptr;
    if (!options.headless && !options.balanceLevels) {
        std::string error;
        const std::filesystem::path module = WindowModule::BesideProgram(error);
        if (module.empty()) {
            Say(error);
            return Failed;
        }
        const WindowModule::LoadResult loaded = WindowModule::Load(module);
        if (!loaded.play) {
            Say(loaded.error);
            return Failed;
        }
        playInWindow = loaded.play;
    }

    const std::filesystem::path saveFile =
        options.saveDir ? engine::SqlitePreferenceStore::SaveFileIn(*options.saveDir)
                        : engine::SqlitePreferenceStore::DefaultSaveFile();
    engine::SqlitePreferenceStore::OpenResult save = engine::SqlitePreferenceStore::Open(saveFile);
    if (!save) {
        Say(save.error);
        return Failed;
    }

    if (options.balanceLevels)
        return BalanceRun::Run(std::move(save.store), options, game);

    // The analytics records of play stay beside the save file, in a file of their own.
    game.analytics = std::make_shared<Kel::Managers::JsonLinesAnalyticsSink>(
        saveFile.parent_path() / Kel::Managers::JsonLinesAnalyticsSink::FileName);

    if (options.headless) {
        engine::Runtime runtime;
        runtime.SetPreferences(std::move(save.store));
        return RunHeadless(runtime, options, game);
    }
    std::unique_ptr<engine::PreferenceStore> store = std::move(save.store);
    return playInWindow(&store, &options, &game);
}

} // namespace app

#include "app/Program.h"

#include "app/BalanceRun.h"
#include "app/Bot.h"
#include "app/GameLoop.h"
#include "app/Window.h"
#include "app/audio/OpenAlAudioDevice.h"
#include "app/haptics/GamepadRumbleHapticsDevice.h"
#include "app/render/GlRenderer.h"
#include "app/render/PngFile.h"
#include "content/GameScenes.h"
#include "engine/ads/SimulatedAdView.h"
#include "engine/math/Random.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Screen.h"
#include "presentation/DisplayOptions.h"

#include <SDL.h>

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

void StartGame(engine::Runtime& runtime, const content::GameContent& game) {
    content::RegisterGameScenes(runtime.Scenes(), game);
    content::StartGame(runtime.Scenes());
}

int RunHeadless(engine::Runtime& runtime, const LaunchOptions& options,
                const content::GameContent& game) {
    // Stopping with Ctrl+C ends the loop, so the runtime shuts its scenes down as usual.
    interrupted = 0;
    auto previousInt = std::signal(SIGINT, NoteInterrupt);
    auto previousTerm = std::signal(SIGTERM, NoteInterrupt);
    StartGame(runtime, game);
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

int RunInWindow(engine::Runtime& runtime, const LaunchOptions& options,
                const content::GameContent& game) {
    Window::OpenResult opened =
        Window::Open({options.width, options.height, options.fullscreen, "Bowline"});
    if (!opened.window) {
        if (opened.noDisplay)
            Say("there is no display to open the window on (" + opened.error +
                "); use --headless to run without one");
        else
            Say(opened.error);
        return Program::Failed;
    }
    std::string error;
    std::unique_ptr<GlRenderer> renderer = GlRenderer::Create(error);
    if (!renderer) {
        Say("the picture cannot be drawn: " + error);
        return Program::Failed;
    }
    if (!options.mute) {
        std::string why;
        if (auto device = engine::OpenAlAudioDevice::Open(why))
            runtime.SetAudioDevice(std::move(device));
        else
            Say("playing without sound: " + why);
    }
    runtime.SetHapticsDevice(std::make_unique<engine::GamepadRumbleHapticsDevice>());
    // The game's own start-up may choose otherwise; until then, 60 frames a second, no vsync.
    runtime.GetTime().SetTargetFrameRate(60);
    runtime.GetTime().SetVSyncCount(0);

    GameLoop loop(runtime, *opened.window, *renderer);
    StartGame(runtime, game);
    // The simulated ads need a picture in the window; headless play has no one to see them.
    engine::CreateObject("Simulated Ads")->AddComponent<engine::SimulatedAdView>();
    if (options.bot) {
        Bot bot(runtime, options.botSkill, options.seed.value_or(0));
        while (!options.frames || loop.FramesRun() < *options.frames) {
            if (!loop.RunFrame())
                break;
            bot.AfterFrame();
        }
    } else {
        loop.Run(options.frames);
    }
    if (options.screenshot) {
        const FrameImage image = loop.Capture();
        if (!PngFile::Write(*options.screenshot, image, error)) {
            Say(error);
            return Program::Failed;
        }
    }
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
    if (options.headless) {
        engine::Runtime runtime;
        runtime.SetPreferences(std::move(save.store));
        return RunHeadless(runtime, options, game);
    }
    int result = Failed;
    {
        engine::Runtime runtime;
        runtime.SetPreferences(std::move(save.store));
        result = RunInWindow(runtime, options, game);
    }
    // Everything that used SDL (the window, the controller) is gone with the runtime.
    SDL_Quit();
    return result;
}

} // namespace app

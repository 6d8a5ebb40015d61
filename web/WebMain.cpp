// The game in a web page: the same runtime, content and renderer as the desktop program,
// on the page's canvas (WebGL 2), its touches and mouse, the browser's OpenAL and a save
// kept in the browser's storage. The page (index.html) loads the save folder before main
// runs and writes it back after every change; the frames follow the page's animation frames.

#include "ads/JsonLinesAnalyticsSink.h"
#include "app/Bot.h"
#include "app/CommandLine.h"
#include "app/audio/OpenAlAudioDevice.h"
#include "app/render/GlRenderer.h"
#include "content/GameScenes.h"
#include "content/SoundClips.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/ads/SimulatedAdView.h"
#include "engine/math/Random.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Screen.h"
#include "game/archery/ArrowController.h"
#include "presentation/DisplayOptions.h"
#include "web/PixelRatioBudget.h"
#include "web/WebCanvas.h"
#include "web/WebVibrationHapticsDevice.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The folder the page keeps in the browser's storage.
constexpr const char* SaveFolder = "/save";
// A hidden tab gets no frames; coming back runs on from where it was, not the whole pause
// in one frame.
constexpr double LongestFrame = 0.25;
// The page's own "steps" option (for its tests) runs the game this many times its pace.
constexpr int MostStepsPerFrame = 32;

struct Game {
    engine::Runtime runtime;
    std::unique_ptr<web::WebCanvas> canvas;
    std::unique_ptr<app::GlRenderer> renderer;
    std::optional<app::Bot> bot;
    std::optional<web::PixelRatioBudget> pixels;
    double lastFrame = -1;
    std::uint64_t frames = 0;
    int stepsPerFrame = 1;
    // Only the last of a frame's steps is drawn.
    bool drawing = true;
};

Game* running = nullptr;

// Tells the player on the page, and the console, why the game cannot go on.
void Refuse(const std::string& message) {
    std::fprintf(stderr, "bowline: %s\n", message.c_str());
    EM_ASM({ Module.showProblem(UTF8ToString($0)); }, message.c_str());
}

// A save the game cannot use. A browser's player cannot move files about as the desktop's
// advice says, so the page offers to download the file as it is or to set it aside and
// start over; the game itself does not start over it.
void RefuseSave(const std::string& message, const std::filesystem::path& file) {
    std::string what = message;
    if (const std::size_t advice = what.find(". To start over"); advice != std::string::npos)
        what.erase(advice);
    std::fprintf(stderr, "bowline: %s\n", message.c_str());
    EM_ASM({ Module.showDamagedSave(UTF8ToString($0), UTF8ToString($1)); }, what.c_str(),
           file.c_str());
}

void Frame(void* state) {
    auto& game = *static_cast<Game*>(state);
    const double now = emscripten_get_now() / 1000.0;
    if (game.lastFrame >= 0 && game.pixels->Record(now - game.lastFrame))
        game.canvas->LimitPixelRatio(game.pixels->Ratio());
    if (game.canvas->UpdateSize())
        engine::Screen::SetSize(game.canvas->Width(), game.canvas->Height());
    const double delta = game.lastFrame < 0 ? 0.0 : std::min(now - game.lastFrame, LongestFrame);
    game.lastFrame = now;
    for (int step = 1; step <= game.stepsPerFrame; ++step) {
        game.drawing = step == game.stepsPerFrame;
        game.runtime.Step(static_cast<float>(delta));
        if (game.bot)
            game.bot->AfterFrame();
    }
    if (++game.frames == 1)
        EM_ASM({ Module.firstFrameDrawn(); });
}

} // namespace

// What the page's tests look at, as JSON: frames run, arrows in flight, the canvas's size and
// the saved "Level" and money. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bowline_probe() {
    static std::string text;
    if (!running)
        return "null";
    Game& game = *running;
    engine::PreferenceStore& save = game.runtime.Preferences();
    text = "{\"frames\":" + std::to_string(game.frames) + ",\"arrows\":" +
           std::to_string(game.runtime.Scenes().FindAll<Kel::Bowline::ArrowController>().size()) +
           ",\"width\":" + std::to_string(game.canvas->Width()) +
           ",\"height\":" + std::to_string(game.canvas->Height()) +
           ",\"ratio\":" + std::to_string(game.canvas->PixelRatio()) +
           ",\"level\":" + std::to_string(save.GetInt("Level")) +
           ",\"money\":" + std::to_string(save.GetInt("Currency0")) + "}";
    return text.c_str();
}

int main(int argc, char** argv) {
    // The page passes its query (?bot&seed=3) as the desktop program's options.
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const app::CommandLine command = app::CommandLine::Parse(arguments);
    if (command.action != app::CommandLine::Action::Run) {
        Refuse(command.action == app::CommandLine::Action::Fail ? command.error
                                                                : "the page takes no such option");
        return 1;
    }
    const app::LaunchOptions& options = command.options;
    if (options.seed)
        engine::Random::Shared().Seed(*options.seed);
    engine::RenderSettings::Reset();
    DisplayOptions::Reset();
    DisplayOptions::Current().debugOverlay = options.debugOverlay;
    DisplayOptions::Current().frameTimings = options.frameTimings;
    DisplayOptions::Current().reducedMotion = options.reducedMotion;

    content::GameContent content;
    try {
        content = content::LoadGameContent();
    } catch (const std::exception& problem) {
        Refuse(problem.what());
        return 1;
    }
    // A damaged save is reported and kept as it is; the game does not start over it.
    const std::filesystem::path saveFile = engine::SqlitePreferenceStore::SaveFileIn(SaveFolder);
    engine::SqlitePreferenceStore::OpenResult save = engine::SqlitePreferenceStore::Open(saveFile);
    if (!save) {
        std::error_code ignored;
        if (std::filesystem::exists(saveFile, ignored))
            RefuseSave(save.error, saveFile);
        else
            Refuse(save.error);
        return 1;
    }

    // The play records stay beside the save, as on the desktop.
    content.analytics = std::make_shared<Kel::Managers::JsonLinesAnalyticsSink>(
        std::filesystem::path(SaveFolder) / Kel::Managers::JsonLinesAnalyticsSink::FileName);

    // The game lives as long as the page.
    auto* game = new Game();
    running = game;
    std::string error;
    game->canvas = web::WebCanvas::Open(game->runtime.Pointer(), error);
    if (!game->canvas) {
        Refuse(error);
        return 1;
    }
    game->pixels.emplace(emscripten_get_device_pixel_ratio());
    game->canvas->LimitPixelRatio(game->pixels->Ratio());
    game->canvas->UpdateSize();
    engine::Screen::SetSize(game->canvas->Width(), game->canvas->Height());
    game->stepsPerFrame =
        std::clamp(EM_ASM_INT({ return Module.stepsPerFrame || 1; }), 1, MostStepsPerFrame);
    game->renderer = app::GlRenderer::Create(error);
    if (!game->renderer) {
        Refuse("the picture cannot be drawn: " + error);
        return 1;
    }
    game->runtime.SetPreferences(std::move(save.store));
    game->runtime.SetHapticsDevice(std::make_unique<web::WebVibrationHapticsDevice>());
    if (!options.mute) {
        // The browser keeps the sound suspended until the first touch, then lets it play.
        std::string why;
        if (auto device = engine::OpenAlAudioDevice::Open(why)) {
            game->runtime.SetAudioDevice(std::move(device));
            // The sounds will be heard: made now, no first shot waits for its sound.
            content::MakeSoundClipSamples();
        } else {
            std::fprintf(stderr, "bowline: playing without sound: %s\n", why.c_str());
        }
    }
    if (options.noAds) {
        engine::SimulatedAdSettings settings;
        settings.consentRequired = true;
        settings.consentRefused = true;
        game->runtime.SetAdNetwork(std::make_unique<engine::SimulatedAdNetwork>(settings));
    }
    game->runtime.SetRenderer([game] {
        if (game->drawing)
            game->renderer->Render(game->canvas->Width(), game->canvas->Height(),
                                   game->runtime.GetTime().GameTime());
    });
    content::RegisterGameScenes(game->runtime.Scenes(), content);
    content::StartGame(game->runtime.Scenes());
    engine::CreateObject("Simulated Ads")->AddComponent<engine::SimulatedAdView>();
    if (options.bot)
        game->bot.emplace(game->runtime, options.botSkill, options.seed.value_or(0));
    // The browser's animation frames pace the loop (the display's rate).
    emscripten_set_main_loop_arg(Frame, game, 0, false);
    return 0;
}

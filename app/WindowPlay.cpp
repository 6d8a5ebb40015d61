/*
 * Plays one whole game session inside the loadable module. The exported C function takes over the
 * caller's save and hands it to WindowPlay::Run, which owns the runtime and shuts SDL down after
 * it. Play does the work in between: window first, then renderer, then devices, then the game's
 * start, then frames until a limit or the loop's end. A missing window or renderer ends the
 * session as failed, while missing sound is just reported and play goes on.
 */
#include "app/WindowPlay.h"

#include "app/Bot.h"
#include "app/GameLoop.h"
#include "app/GameStart.h"
#include "app/Program.h"
#include "app/Window.h"
#include "app/audio/OpenAlAudioDevice.h"
#include "app/haptics/GamepadRumbleHapticsDevice.h"
#include "app/render/GlRenderer.h"
#include "app/render/PngFile.h"
#include "content/GameScenes.h"
#include "content/SoundClips.h"
#include "engine/ads/SimulatedAdView.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <SDL.h>

#include <cstdio>
#include <string>
#include <type_traits>
#include <utility>

namespace app {

namespace {

void Say(const std::string& line) {
    std::fprintf(stderr, "bowline: %s\n", line.c_str());
}

// The locals are destroyed in reverse order, so the loop goes before the renderer it refers to,
// and the renderer before the window. Keep that order of declaration when adding to this function.
int Play(engine::Runtime& runtime, const LaunchOptions& options, const content::GameContent& game) {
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
        if (auto device = engine::OpenAlAudioDevice::Open(why)) {
            runtime.SetAudioDevice(std::move(device));
            // The sounds will be heard: made now, no first shot waits for its sound.
            content::MakeSoundClipSamples();
        } else {
            Say("playing without sound: " + why);
        }
    }
    runtime.SetHapticsDevice(std::make_unique<engine::GamepadRumbleHapticsDevice>());
    // The game's own start-up may choose otherwise; until then, 60 frames a second, no vsync.
    runtime.GetTime().SetTargetFrameRate(60);
    runtime.GetTime().SetVSyncCount(0);

    GameLoop loop(runtime, *opened.window, *renderer);
    GameStart::Run(runtime, options, game);
    // The simulated ads need a picture in the window; headless play has no one to see them.
    engine::CreateObject("Simulated Ads")->AddComponent<engine::SimulatedAdView>();
    if (options.bot) {
        // Without a seed the bot gets 0, the same value as an explicit seed of 0.
        Bot bot(runtime, options.botSkill, options.seed.value_or(0));
        // An unset frame limit loops until RunFrame returns false. The limit is tested before each
        // frame, so a limit of 0 runs none, and the bot acts only after a frame that returned
        // true.
        while (!options.frames || loop.FramesRun() < *options.frames) {
            if (!loop.RunFrame())
                break;
            bot.AfterFrame();
        }
    } else {
        loop.Run(options.frames);
    }
    if (options.screenshot) {
        // Captured here while the loop, renderer and window still exist. This also happens when
        // the loop ended before its frame limit.
        const FrameImage image = loop.Capture();
        if (!PngFile::Write(*options.screenshot, image, error)) {
            Say(error);
            return Program::Failed;
        }
    }
    return Program::Done;
}

} // namespace

int WindowPlay::Run(std::unique_ptr<engine::PreferenceStore> save, const LaunchOptions& options,
                    const content::GameContent& game) {
    int result = Program::Failed;
    {
        // The inner scope destroys the runtime, and with it the haptics device it was given,
        // before SDL_Quit below. Without the braces the runtime would outlive SDL and its devices
        // would close their SDL handles too late.
        engine::Runtime runtime;
        runtime.SetPreferences(std::move(save));
        result = Play(runtime, options, game);
    }
    // Everything that used SDL (the window, the controller) is gone with the runtime.
    SDL_Quit();
    return result;
}

} // namespace app

// C linkage keeps the exported name unmangled, so that dlsym finds it by the text in EntryName.
// The save comes by pointer and is moved from, which leaves the caller's unique_ptr empty; none of
// the three pointers may be null.
extern "C" int BowlinePlayInWindow(std::unique_ptr<engine::PreferenceStore>* save,
                                   const app::LaunchOptions* options,
                                   const content::GameContent* game) {
    return app::WindowPlay::Run(std::move(*save), *options, *game);
}
// The loader casts a bare address to Entry, which no compiler can check there. This check stops
// the build if the signature here and that type drift apart.
static_assert(std::is_same_v<decltype(&BowlinePlayInWindow), app::WindowPlay::Entry>);

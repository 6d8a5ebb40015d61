#include "app/GameLoop.h"

#include "app/PointerTranslator.h"
#include "engine/core/Log.h"
#include "engine/ui/Screen.h"
#include "presentation/DisplayOptions.h"

#include <chrono>
#include <string>
#include <thread>

namespace app {

GameLoop::GameLoop(engine::Runtime& runtime, Window& window, GlRenderer& renderer)
    : runtime_(runtime), window_(window), renderer_(renderer) {
    UpdateScreenSize();
    runtime_.SetRenderer([this] {
        const engine::Vector2 size = window_.DrawableSize();
        renderer_.Render(static_cast<int>(size.x), static_cast<int>(size.y),
                         runtime_.GetTime().GameTime());
    });
}

GameLoop::~GameLoop() {
    runtime_.SetRenderer({});
}

void GameLoop::UpdateScreenSize() {
    const engine::Vector2 size = window_.DrawableSize();
    // A minimised window has no size; the UI keeps the last one until it comes back.
    if (size.x > 0.0f && size.y > 0.0f)
        engine::Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
}

void GameLoop::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        quit_ = true;
        return;
    }
    if (event.type == SDL_WINDOWEVENT && event.window.windowID == window_.Id()) {
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            UpdateScreenSize();
        return;
    }
    if (event.type == SDL_KEYDOWN && !event.key.repeat) {
        // Escape leaves like the window's close button: every saved value is already
        // committed when it is written, so nothing is lost by stopping here.
        if (event.key.keysym.sym == SDLK_ESCAPE) {
            quit_ = true;
            return;
        }
        // The developer's switches: F2 the frame timings, F3 the debug overlay.
        if (event.key.keysym.sym == SDLK_F2)
            DisplayOptions::Current().frameTimings = !DisplayOptions::Current().frameTimings;
        else if (event.key.keysym.sym == SDLK_F3)
            DisplayOptions::Current().debugOverlay = !DisplayOptions::Current().debugOverlay;
        return;
    }
    if (auto pointer = PointerTranslator::Translate(event, window_.Size(), window_.DrawableSize()))
        runtime_.Pointer().Push(*pointer);
}

void GameLoop::ApplySwapInterval() {
    const int wanted = runtime_.GetTime().VSyncCount() > 0 ? runtime_.GetTime().VSyncCount() : 0;
    if (appliedVSync_ == wanted)
        return;
    appliedVSync_ = wanted;
    // Some drivers only know every refresh or none; one that cannot wait for the display at
    // all runs unsynchronised, which is what "off" asks for anyway.
    if (!window_.SetSwapInterval(wanted) && !(wanted > 1 && window_.SetSwapInterval(1)) &&
        wanted > 0)
        engine::Log::Info("bowline: the display cannot wait for vertical sync (" +
                          std::string(SDL_GetError()) + "); frames are shown as they come");
}

bool GameLoop::RunFrame() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        HandleEvent(event);
    if (quit_)
        return false;
    ApplySwapInterval();

    const auto start = FramePacer::Clock::now();
    const float delta =
        lastFrameStart_ ? std::chrono::duration<float>(start - *lastFrameStart_).count() : 0.0f;
    lastFrameStart_ = start;
    runtime_.Step(delta);
    window_.Present();
    ++framesRun_;

    const engine::Time& time = runtime_.GetTime();
    if (auto next = pacer_.NextFrameStart(start, FramePacer::Clock::now(), time.TargetFrameRate(),
                                          time.VSyncCount()))
        std::this_thread::sleep_until(*next);
    return true;
}

void GameLoop::Run(std::optional<std::uint64_t> frameLimit) {
    while (!frameLimit || framesRun_ < *frameLimit)
        if (!RunFrame())
            return;
}

FrameImage GameLoop::Capture() {
    const engine::Vector2 size = window_.DrawableSize();
    const int width = static_cast<int>(size.x);
    const int height = static_cast<int>(size.y);
    renderer_.Render(width, height, runtime_.GetTime().GameTime());
    return renderer_.ReadFrame(width, height);
}

} // namespace app

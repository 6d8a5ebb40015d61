#pragma once

#include "app/FramePacer.h"
#include "app/Window.h"
#include "app/render/FrameImage.h"
#include "app/render/GlRenderer.h"
#include "engine/runtime/Runtime.h"

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace app {

/// Runs the game in the window: each frame pumps the window's events (pointer input goes to
/// the runtime, a resize to the screen size, closing ends the loop), runs one runtime frame
/// of the real time measured since the last one (the runtime draws through the renderer in
/// its phase 4), shows it, and paces the loop as the runtime's frame-rate settings ask.
/// Installs itself as the runtime's renderer while it lives.
class GameLoop {
public:
    GameLoop(engine::Runtime& runtime, Window& window, GlRenderer& renderer);
    ~GameLoop();
    GameLoop(const GameLoop&) = delete;
    GameLoop& operator=(const GameLoop&) = delete;

    /// Runs one frame; false, without running it, once the window has been asked to close.
    bool RunFrame();
    /// Runs frames until the window closes or `frameLimit` frames have run.
    void Run(std::optional<std::uint64_t> frameLimit);
    /// Draws the current state again, without running a frame, and reads it back.
    FrameImage Capture();

    bool QuitRequested() const { return quit_; }
    std::uint64_t FramesRun() const { return framesRun_; }

private:
    void HandleEvent(const SDL_Event& event);
    void ApplySwapInterval();
    void UpdateScreenSize();

    engine::Runtime& runtime_;
    Window& window_;
    GlRenderer& renderer_;
    FramePacer pacer_;
    std::optional<FramePacer::Clock::time_point> lastFrameStart_;
    std::optional<int> appliedVSync_;
    std::uint64_t framesRun_ = 0;
    bool quit_ = false;
};

} // namespace app

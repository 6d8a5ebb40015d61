#pragma once

#include "engine/math/Vector2.h"

#include <SDL.h>

#include <memory>
#include <string>

namespace app {

/// The game's one window with its OpenGL 3.3 core context, current on the main thread while
/// the window lives. Starts SDL's video when opened and stops it when closed.
class Window {
public:
    struct Settings {
        int width = 540;
        int height = 960;
        bool fullscreen = false;
        std::string title = "Bowline";
    };

    /// A window, or why there is none. `noDisplay` tells a machine without a display (SDL's
    /// video cannot start) from a display that cannot give the window or the context.
    struct OpenResult {
        std::unique_ptr<Window> window;
        std::string error;
        bool noDisplay = false;
    };

    static OpenResult Open(const Settings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return window_; }
    /// SDL's id of the window, as its window events carry it.
    std::uint32_t Id() const { return SDL_GetWindowID(window_); }
    /// The size of the window in screen units, as mouse events measure it.
    engine::Vector2 Size() const;
    /// The size GL draws at, in pixels (larger than Size on a high-density screen).
    engine::Vector2 DrawableSize() const;
    int DrawableWidth() const { return static_cast<int>(DrawableSize().x); }
    int DrawableHeight() const { return static_cast<int>(DrawableSize().y); }

    /// Shows the frame drawn since the last call.
    void Present() { SDL_GL_SwapWindow(window_); }
    /// Waits for this many display refreshes per frame (0: none). False when the driver
    /// cannot; the previous setting stays then.
    bool SetSwapInterval(int refreshes);

private:
    Window(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {}

    SDL_Window* window_;
    SDL_GLContext context_;
};

} // namespace app

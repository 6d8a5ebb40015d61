#include "app/Window.h"

#include <dlfcn.h>
#include <link.h>

#include <string_view>

namespace app {

namespace {

/// Stops SDL's video again when opening the window fails after it was started.
struct VideoStart {
    bool started = false;
    ~VideoStart() {
        if (started)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

#if defined(__SANITIZE_ADDRESS__)
#define BOWLINE_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BOWLINE_LEAK_CHECKED 1
#endif
#endif

// Under the leak checker only: the GL driver is unloaded when the display closes, and what it
// never freed could then only be reported as an unknown module's. Kept loaded to the end, its
// own allocations carry its name, which the checker's suppressions can tell from ours.
void KeepGlDriverLoaded() {
#ifdef BOWLINE_LEAK_CHECKED
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            if (name.ends_with("_dri.so"))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

} // namespace

Window::OpenResult Window::Open(const Settings& settings) {
    OpenResult result;
    // Touches arrive as finger events only; a pretend mouse on top would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    VideoStart video;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        result.error = SDL_GetError();
        result.noDisplay = true;
        return result;
    }
    video.started = true;

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    int width = settings.width;
    int height = settings.height;
    if (settings.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
        // Made at the screen's size from the start: a desktop without a window manager never
        // grows the window to the screen, and would show the game in a corner of it.
        SDL_DisplayMode desktop{};
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
            width = desktop.w;
            height = desktop.h;
        }
    }
    SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) {
        result.error = std::string("the window cannot be opened: ") + SDL_GetError();
        return result;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        result.error =
            std::string("the display gives no OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        return result;
    }
    SDL_GL_MakeCurrent(window, context);
    KeepGlDriverLoaded();
    video.started = false; // the window stops the video when it closes
    result.window.reset(new Window(window, context));
    return result;
}

Window::~Window() {
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

engine::Vector2 Window::Size() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

engine::Vector2 Window::DrawableSize() const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

bool Window::SetSwapInterval(int refreshes) {
    return SDL_GL_SetSwapInterval(refreshes < 0 ? 0 : refreshes) == 0;
}

} // namespace app

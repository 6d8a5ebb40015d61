#pragma once

#include "app/WindowPlay.h"

#include <filesystem>
#include <string>

namespace app {

/// The window, its sound, rumble and drawing (everything that needs the display, sound and GL
/// libraries) are built as a module of their own, loaded only when a window opens: a run
/// without one never loads those libraries. The module is looked for in one place only,
/// beside the program's own file, never in the working folder or a search path.
class WindowModule {
public:
    static constexpr const char* FileName = "bowline-window.so";

    /// The module's entry, or why there is none (naming the file and the loader's reason).
    struct LoadResult {
        WindowPlay::Entry play = nullptr;
        std::string error;
    };

    /// The module beside the program (the folder of /proc/self/exe); an empty path, with
    /// the reason in `error`, when the program's own file cannot be found.
    static std::filesystem::path BesideProgram(std::string& error);
    /// Loads the module at `file`, an absolute path, with every symbol bound now, so that a
    /// module that does not fit the program is refused here rather than failing later.
    static LoadResult Load(const std::filesystem::path& file);
};

} // namespace app

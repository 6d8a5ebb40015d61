#pragma once

#include "app/LaunchOptions.h"

#include <memory>

namespace content {
struct GameContent;
}
namespace engine {
class PreferenceStore;
}

namespace app {

/// The game in its window, with sound and rumble: opens the window and the renderer, starts
/// the game, runs the frames (the bot playing when asked), saves the screenshot and closes
/// everything that used SDL. It is the whole of the window module, which the program loads
/// only to open a window (WindowModule); the module exports it as `EntryName`.
class WindowPlay {
public:
    /// Program::Done or Program::Failed, with the reason said on stderr.
    static int Run(std::unique_ptr<engine::PreferenceStore> save, const LaunchOptions& options,
                   const content::GameContent& game);

    using Entry = int (*)(std::unique_ptr<engine::PreferenceStore>* save,
                          const LaunchOptions* options, const content::GameContent* game);
    static constexpr const char* EntryName = "BowlinePlayInWindow";
};

} // namespace app

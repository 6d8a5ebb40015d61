#pragma once

#include "app/LaunchOptions.h"

namespace content {
struct GameContent;
}
namespace engine {
class Runtime;
}

namespace app {

/// Starts the game on a runtime, in the window or headless: the ads as the launch options
/// ask, the game's scenes registered and the first one loaded.
class GameStart {
public:
    static void Run(engine::Runtime& runtime, const LaunchOptions& options,
                    const content::GameContent& game);
};

} // namespace app

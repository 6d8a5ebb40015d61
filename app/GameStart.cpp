#include "app/GameStart.h"

#include "content/GameScenes.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/runtime/Runtime.h"

#include <memory>

namespace app {

void GameStart::Run(engine::Runtime& runtime, const LaunchOptions& options,
                    const content::GameContent& game) {
    // The game's ads go through the simulated network; without ads the player refuses the
    // consent they need, so that no ad is ever loaded.
    if (options.noAds) {
        engine::SimulatedAdSettings settings;
        settings.consentRequired = true;
        settings.consentRefused = true;
        runtime.SetAdNetwork(std::make_unique<engine::SimulatedAdNetwork>(settings));
    }
    content::RegisterGameScenes(runtime.Scenes(), game);
    content::StartGame(runtime.Scenes());
}

} // namespace app

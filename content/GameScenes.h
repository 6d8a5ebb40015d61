#pragma once

#include "content/AdsData.h"
#include "content/AssetSources.h"
#include "content/LevelData.h"
#include "content/UpgradeData.h"

#include <memory>
#include <vector>

class AssetManager;
class ColorPalette;
class EditorGameSettings;

namespace engine {
class SceneManager;
}
namespace Kel::Managers {
class AnalyticsSink;
class CurrencyManager;
class LevelManager;
namespace Audio {
class ScriptableAudio;
}
namespace Pool {
class ScriptablePooling;
}
} // namespace Kel::Managers

namespace content {

/// Everything the game's data files describe, read and checked before anything starts.
struct GameContent {
    AssetSources sources;
    std::shared_ptr<EditorGameSettings> settings;
    std::shared_ptr<AssetManager> assets;
    std::shared_ptr<Kel::Managers::CurrencyManager> currencies;
    std::shared_ptr<Kel::Managers::LevelManager> levels;
    /// What each level scene of `levels` holds, in the same order.
    std::vector<LevelData> levelData;
    std::shared_ptr<Kel::Managers::Pool::ScriptablePooling> pools;
    std::shared_ptr<Kel::Managers::Audio::ScriptableAudio> sounds;
    std::shared_ptr<const ColorPalette> palette;
    /// The upgrades on sale, shared by the buttons and every level's run bonuses.
    UpgradeData upgrades;
    AdsData ads;
    /// Where the analytics records go; none (as read from the files): they are dropped. The
    /// program sets it.
    std::shared_ptr<Kel::Managers::AnalyticsSink> analytics;
};

/// Builds the game's sprites and templates and reads assets/*.json. Throws DataError naming
/// the file and the field of the first problem; the game does not start on broken data.
GameContent LoadGameContent();

/// Registers the game's scenes: "ManagerScene" (the main manager and the run-long managers),
/// "EmptyScene" (the boot scene with the scene unloader), "LevelLoaderScene" and the levels.
void RegisterGameScenes(engine::SceneManager& scenes, const GameContent& content);

/// Loads "ManagerScene" as the only scene; its main manager starts the game from there.
void StartGame(engine::SceneManager& scenes);

} // namespace content

// Feeds any bytes to one data file's loader, as if they were that file in assets/. A loader
// may refuse the file, with a DataError naming the file and the field, and nothing else:
// any other exception, a crash or a sanitizer report is a fault.
#include "content/AssetManagerLoader.h"
#include "content/ColorPaletteLoader.h"
#include "content/CurrencyDataLoader.h"
#include "content/DataReader.h"
#include "content/EnemyDataLoader.h"
#include "content/GameScenes.h"
#include "content/GameSettingsLoader.h"
#include "content/LevelDataLoader.h"
#include "content/LevelManagerLoader.h"
#include "content/PoolingDataLoader.h"
#include "content/SkillDataLoader.h"
#include "content/SoundClips.h"
#include "content/SoundDataLoader.h"
#include "content/UpgradeDataLoader.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "levels/LevelManager.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// What the loaders are given besides the file: the game's own, read once.
struct World {
    World() {
        // The loaders' lines would drown the fuzzer's own.
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        game = content::LoadGameContent();
        for (const auto& level : game.levels->scenes)
            levelScenes.push_back(level.ScenePath());
        skills = content::LoadSkillDataFile(game.sources);
        clips = content::MakeSoundClips();
    }
    engine::Runtime runtime;
    content::GameContent game;
    std::vector<std::string> levelScenes;
    std::vector<content::SkillData> skills;
    content::SoundClipsByName clips;
};

void Load(const World& world, const content::DataReader& data) {
    const std::string_view file = BOWLINE_FUZZ_FILE;
    const content::AssetSources& sources = world.game.sources;
    if (file == "asset_manager")
        content::LoadAssetManager(data, sources);
    else if (file == "color_palette")
        content::LoadColorPalette(data);
    else if (file == "currencies")
        content::LoadCurrencyData(data, sources);
    else if (file == "enemies")
        content::LoadEnemyData(data);
    else if (file == "game_settings")
        content::LoadGameSettings(data);
    else if (file == "level_manager")
        content::LoadLevelManager(data);
    else if (file == "levels")
        content::LoadLevelData(data, world.levelScenes, world.skills);
    else if (file == "pools")
        content::LoadPoolingData(data, sources);
    else if (file == "skills")
        content::LoadSkillData(data, sources);
    else if (file == "sounds")
        content::LoadSoundData(data, world.clips);
    else if (file == "upgrades")
        content::LoadUpgradeData(data, sources);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const World world;
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    try {
        Load(world, content::DataReader::Parse(text, std::string(BOWLINE_FUZZ_FILE) + ".json"));
    } catch (const content::DataError&) {
        // A refused file is the expected answer to most inputs.
    }
    return 0;
}

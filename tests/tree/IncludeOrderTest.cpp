// The include lines of the whole tree against the order of its layers and game folders:
// arrows point down only, so a lower part never needs a higher one to build or to be tested.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Layers, lowest first: the engine, the game code, the content built from data, the program.
std::optional<int> LayerOf(std::string_view folder) {
    if (folder == "engine")
        return 0;
    if (folder == "core" || folder == "data" || folder == "services" || folder == "input" ||
        folder == "presentation" || folder == "ads" || folder == "levels" || folder == "game" ||
        folder == "ui")
        return 1;
    if (folder == "content")
        return 2;
    // The desktop program and the browser's are peers on top.
    if (folder == "app" || folder == "web")
        return 3;
    return std::nullopt;
}

// The game folders, lowest first. Folders of one rank are peers and stay apart, except that
// the data folder may use the services (never the other way round).
int GameRankOf(std::string_view folder) {
    if (folder == "core")
        return 0;
    if (folder == "levels")
        return 2;
    if (folder == "game")
        return 3;
    if (folder == "ui")
        return 4;
    return 1; // data, services, input, presentation, ads
}

std::string_view FirstFolder(std::string_view path) {
    return path.substr(0, path.find('/'));
}

// The one file that wires every game folder together.
constexpr std::string_view CompositionRoot = "core/MainManager.cpp";

/// Why `from` (a path from the top of the tree) may not include `included`; nothing when it
/// may. Paths outside the tree's folders (system and library headers) are not judged.
std::optional<std::string> Forbidden(std::string_view from, std::string_view included) {
    const std::string_view fromFolder = FirstFolder(from);
    const std::string_view toFolder = FirstFolder(included);
    const auto fromLayer = LayerOf(fromFolder);
    const auto toLayer = LayerOf(toFolder);
    if (!fromLayer || !toLayer)
        return std::nullopt;
    if (*toLayer > *fromLayer)
        return std::string(fromFolder) + "/ is a lower layer than " + std::string(toFolder) + "/";
    if (fromFolder != "engine" && toFolder == "engine" &&
        included.find("/detail/") != std::string_view::npos)
        return std::string("the engine's detail/ headers are its own, not for ") +
               std::string(fromFolder) + "/";
    if (*fromLayer != 1 || *toLayer != 1 || fromFolder == toFolder || from == CompositionRoot)
        return std::nullopt;
    const int fromRank = GameRankOf(fromFolder);
    const int toRank = GameRankOf(toFolder);
    if (toRank < fromRank)
        return std::nullopt;
    if (fromFolder == "data" && toFolder == "services")
        return std::nullopt;
    if (toRank > fromRank)
        return std::string(fromFolder) + "/ is below " + std::string(toFolder) +
               "/ in the order of the game folders";
    return std::string(fromFolder) + "/ and " + std::string(toFolder) +
           "/ are peers and stay apart";
}

struct IncludeCase {
    const char* name;
    const char* from;
    const char* included;
    bool allowed;
};

void PrintTo(const IncludeCase& c, std::ostream* out) {
    *out << c.from << " includes " << c.included << (c.allowed ? " (allowed)" : " (forbidden)");
}

class IncludeRuleTest : public testing::TestWithParam<IncludeCase> {};

TEST_P(IncludeRuleTest, JudgesTheArrow) {
    const IncludeCase& c = GetParam();
    const auto reason = Forbidden(c.from, c.included);
    EXPECT_EQ(!reason.has_value(), c.allowed)
        << c.from << " includes " << c.included << ": " << reason.value_or("allowed");
}

const IncludeCase includeCases[] = {
    {"EngineInsideItself", "engine/scene/Scene.cpp", "engine/core/Log.h", true},
    {"EngineReachingGameCode", "engine/scene/Scene.cpp", "core/EventManager.h", false},
    {"GameCodeOnTheEngine", "ui/GamePanel.cpp", "engine/ui/Image.h", true},
    {"GameCodeReachingContent", "levels/LevelManager.cpp", "content/LevelData.h", false},
    {"ContentReachingTheProgram", "content/Stage.cpp", "app/Window.h", false},
    {"ProgramOnEverything", "app/Main.cpp", "content/GameScenes.h", true},
    {"BrowserProgramOnTheRenderer", "web/WebMain.cpp", "app/render/GlRenderer.h", true},
    {"BrowserProgramOnContent", "web/WebMain.cpp", "content/GameScenes.h", true},
    {"ContentReachingTheBrowser", "content/Stage.cpp", "web/WebMain.cpp", false},
    {"GameCodeReachingTheBrowser", "ui/GamePanel.cpp", "web/WebMain.cpp", false},
    {"GameCodeReachingEngineDetail", "game/x/A.cpp", "engine/tweens/detail/TweenRecord.h", false},
    {"ProgramReachingEngineDetail", "app/A.cpp", "engine/runtime/detail/Registry.h", false},
    {"EngineOnItsOwnDetail", "engine/tweens/Tween.cpp", "engine/tweens/detail/TweenRecord.h", true},
    {"CoreReachingData", "core/EventRunner.cpp", "data/CurrencyManager.h", false},
    {"CoreHeaderOfTheRootReachingUi", "core/MainManager.h", "ui/MenuManager.h", false},
    {"TheCompositionRoot", "core/MainManager.cpp", "ui/MenuManager.h", true},
    {"DataOnCore", "data/SettingsManager.cpp", "core/EventRunner.h", true},
    {"DataOnServices", "data/SettingsManager.cpp", "services/AudioManager.h", true},
    {"ServicesReachingData", "services/AudioManager.cpp", "data/SettingsManager.h", false},
    {"InputReachingData", "input/InputListener.cpp", "data/Preferences.h", false},
    {"LevelsOnServices", "levels/LevelInfo.h", "services/PoolID.h", true},
    {"LevelsReachingGame", "levels/LevelInfo.h", "game/enemies/WaveInfos.h", false},
    {"GameFoldersTogether", "game/enemies/EnemyBase.cpp", "game/archery/ArrowController.h", true},
    {"GameReachingUi", "game/skills/LevelUpController.cpp", "ui/MenuManager.h", false},
    {"UiOnGame", "ui/MenuManager.cpp", "game/economy/LevelInfoPanel.h", true},
    {"SystemHeader", "core/EventRunner.cpp", "gtest/gtest.h", true},
};

INSTANTIATE_TEST_SUITE_P(Cases, IncludeRuleTest, testing::ValuesIn(includeCases),
                         [](const testing::TestParamInfo<IncludeCase>& info) {
                             return std::string(info.param.name);
                         });

// The quoted path of an include line ("#include "a/b.h"", spaces allowed), or nothing.
std::optional<std::string> QuotedInclude(std::string_view line) {
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string_view::npos || line[at] != '#')
        return std::nullopt;
    at = line.find_first_not_of(" \t", at + 1);
    constexpr std::string_view keyword = "include";
    if (at == std::string_view::npos || line.substr(at, keyword.size()) != keyword)
        return std::nullopt;
    at = line.find_first_not_of(" \t", at + keyword.size());
    if (at == std::string_view::npos || line[at] != '"')
        return std::nullopt;
    const std::size_t end = line.find('"', at + 1);
    if (end == std::string_view::npos)
        return std::nullopt;
    return std::string(line.substr(at + 1, end - at - 1));
}

TEST(IncludeOrderTest, ReadsOnlyQuotedIncludeLines) {
    EXPECT_EQ(QuotedInclude("#include \"core/A.h\""), "core/A.h");
    EXPECT_EQ(QuotedInclude("  #  include   \"ui/B.h\" // why"), "ui/B.h");
    EXPECT_EQ(QuotedInclude("#include <vector>"), std::nullopt);
    EXPECT_EQ(QuotedInclude("// #include \"ui/B.h\""), std::nullopt);
    EXPECT_EQ(QuotedInclude("#pragma once"), std::nullopt);
    EXPECT_EQ(QuotedInclude("#include \"unterminated"), std::nullopt);
}

// Every source of the tree but its tests and benchmarks, which may include anything.
TEST(IncludeOrderTest, EveryIncludeOfTheTreePointsDown) {
    namespace fs = std::filesystem;
    const fs::path top = BOWLINE_SOURCE_DIR;
    std::vector<std::string> faults;
    int files = 0;
    for (const char* folder : {"engine", "core", "data", "services", "input", "presentation", "ads",
                               "levels", "game", "ui", "content", "app", "web"}) {
        if (!fs::is_directory(top / folder))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(top / folder)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
                continue;
            ++files;
            const std::string from = fs::relative(entry.path(), top).generic_string();
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                const auto included = QuotedInclude(line);
                if (!included)
                    continue;
                if (const auto reason = Forbidden(from, *included))
                    faults.push_back(from + ":" + std::to_string(number) + ": includes " +
                                     *included + " (" + *reason + ")");
            }
        }
    }
    // A wrong top folder would find nothing and pass for the wrong reason.
    ASSERT_GT(files, 100) << "the sources were not found under " << top;
    std::string report;
    for (const std::string& fault : faults)
        report += "\n  " + fault;
    EXPECT_TRUE(faults.empty()) << faults.size() << " includes point up:" << report;
}

} // namespace

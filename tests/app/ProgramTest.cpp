#include "ProgramRun.h"

#include "engine/prefs/SqlitePreferenceStore.h"

#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace app {
namespace {

using testing::ProgramRun;
using testing::ReadWhole;
using testing::RunProgram;

/// A folder of its own for each test (the save folder and the program's output).
class ProgramTest : public ::testing::Test {
protected:
    ProgramTest() {
        folder = std::filesystem::temp_directory_path() /
                 ("bowline-program-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        saveDir = folder / "saves";
    }
    ~ProgramTest() override { std::filesystem::remove_all(folder); }

    ProgramRun Run(std::vector<std::string> arguments,
                   const std::map<std::string, std::optional<std::string>>& environment = {}) {
        return RunProgram(arguments, folder, environment);
    }
    /// The program alone in a folder of its own, without its window module beside it.
    std::filesystem::path ProgramAlone() {
        const std::filesystem::path alone = folder / "alone";
        std::filesystem::create_directories(alone);
        const std::filesystem::path program = alone / "bowline";
        std::error_code failed;
        std::filesystem::create_hard_link(BOWLINE_PROGRAM, program, failed);
        if (failed)
            std::filesystem::copy_file(BOWLINE_PROGRAM, program);
        return program;
    }
    static std::filesystem::path WindowModuleOfTheBuild() {
        return std::filesystem::path(BOWLINE_PROGRAM).parent_path() / "bowline-window.so";
    }
    static bool OneLine(const std::string& text) {
        return !text.empty() && text.back() == '\n' && text.find('\n') == text.size() - 1;
    }

    std::filesystem::path folder;
    std::filesystem::path saveDir;
};

TEST_F(ProgramTest, AWrongOptionGetsOneLineAndExitCodeTwo) {
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--bogus"},
                                                      {"--size", "wide"},
                                                      {"--headless", "--screenshot", "x.png"}}) {
        const ProgramRun run = Run(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments[0];
        EXPECT_TRUE(OneLine(run.err)) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_FALSE(std::filesystem::exists(saveDir)) << "nothing is touched before it runs";
}

TEST_F(ProgramTest, HelpAndVersionGoToStandardOutput) {
    const ProgramRun help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    const ProgramRun version = Run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.starts_with("bowline ")) << version.out;
}

// Every option the program lists is in the README's table, and so is the save folder's
// environment variable.
TEST_F(ProgramTest, TheReadmeDocumentsEveryOptionOfTheHelp) {
    const ProgramRun help = Run({"--help"});
    ASSERT_EQ(help.exitCode, 0);
    const std::string readme =
        ReadWhole(std::filesystem::path(BOWLINE_ASSET_DIR).parent_path() / "README.md");
    ASSERT_FALSE(readme.empty());
    int options = 0;
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos || line.compare(start, 2, "--") != 0)
            continue;
        const std::string option = line.substr(start, line.find(' ', start) - start);
        ++options;
        EXPECT_NE(readme.find("`" + option), std::string::npos)
            << option << " is not in the README";
    }
    EXPECT_GE(options, 10) << help.out;
    EXPECT_NE(readme.find("BOWLINE_SAVE_DIR"), std::string::npos);
}

TEST_F(ProgramTest, HeadlessRunsItsFramesAndKeepsTheSaveFile) {
    const ProgramRun run =
        Run({"--headless", "--frames", "30", "--seed", "7", "--save-dir", saveDir.string()},
            {{"DISPLAY", std::nullopt}});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(engine::SqlitePreferenceStore::SaveFileIn(saveDir)));
    EXPECT_NE(run.out.find("InitAds-- Consent has been gathered"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Loading the rewarded ad."), std::string::npos) << run.out;
}

TEST_F(ProgramTest, WithoutAdsTheConsentIsRefusedAndNoAdIsLoaded) {
    const ProgramRun run =
        Run({"--headless", "--no-ads", "--frames", "30", "--save-dir", saveDir.string()},
            {{"DISPLAY", std::nullopt}});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.find("InitAds--"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Loading the"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
}

// A start says what the player needs to hear and nothing twice: no pooled object is lost
// when the program ends, and no line comes again.
TEST_F(ProgramTest, AHeadlessStartLogsNoNoise) {
    const ProgramRun run =
        Run({"--headless", "--bot", "--frames", "3", "--seed", "6", "--save-dir", saveDir.string()},
            {{"DISPLAY", std::nullopt}});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::istringstream lines(run.out + run.err);
    std::set<std::string> seen;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.find("element Destroyed"), std::string::npos) << line;
        EXPECT_TRUE(seen.insert(line).second) << "said again: " << line;
    }
    EXPECT_FALSE(seen.empty()) << "the start announces the new play order";
}

TEST_F(ProgramTest, ASaveFileInUseIsReportedAndLeftAlone) {
    const std::filesystem::path file = engine::SqlitePreferenceStore::SaveFileIn(saveDir);
    auto held = engine::SqlitePreferenceStore::Open(file);
    ASSERT_TRUE(held) << held.error;
    held.store->SetInt("Level", 4);
    const std::string before = ReadWhole(file);

    const ProgramRun run = Run({"--headless", "--frames", "1", "--save-dir", saveDir.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(OneLine(run.err)) << run.err;
    EXPECT_NE(run.err.find(file.string()), std::string::npos) << run.err;
    EXPECT_EQ(ReadWhole(file), before);
    EXPECT_EQ(held.store->GetInt("Level"), 4);
}

TEST_F(ProgramTest, ADamagedSaveFileIsReportedAndNeverOverwritten) {
    const std::filesystem::path file = engine::SqlitePreferenceStore::SaveFileIn(saveDir);
    std::filesystem::create_directories(file.parent_path());
    const std::string damaged = "this was a save file until the disk had a bad day\n";
    std::ofstream(file, std::ios::binary) << damaged;

    const ProgramRun run = Run({"--headless", "--frames", "1", "--save-dir", saveDir.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(file.string()), std::string::npos) << run.err;
    EXPECT_EQ(ReadWhole(file), damaged);
}

// The window's part of the program is loaded from beside the program's own file and from
// nowhere else: not the working folder, not the library search path. When it cannot be loaded
// the program names the file and the loader's reason, and leaves the save as it was.
TEST_F(ProgramTest, AWindowModuleThatCannotBeLoadedIsNamedAndNoSaveIsMade) {
    const std::filesystem::path program = ProgramAlone();
    const std::filesystem::path beside = program.parent_path() / "bowline-window.so";
    const std::filesystem::path elsewhere = folder / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    std::filesystem::copy_file(WindowModuleOfTheBuild(), elsewhere / "bowline-window.so");
    const struct {
        const char* name;
        const char* besideProgram;
        const char* reason;
    } cases[] = {
        {"missing", nullptr, "No such file or directory"},
        {"not a library", "this was the window module until a copy stopped half way through it\n",
         "invalid ELF header"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(beside);
        if (c.besideProgram)
            std::ofstream(beside, std::ios::binary) << c.besideProgram;
        const ProgramRun run =
            RunProgram({"--frames", "1", "--save-dir", saveDir.string()}, folder,
                       {{"LD_LIBRARY_PATH", elsewhere.string()}}, program, elsewhere);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(OneLine(run.err)) << run.err;
        EXPECT_NE(run.err.find("cannot load the window module " + beside.string()),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(saveDir)) << "no save is made for a game not played";
    }
}

// A run without a window never needs the window's module (nor the display, sound and GL
// libraries it brings): the program alone still does all of it.
TEST_F(ProgramTest, EverythingWithoutAWindowRunsWithoutTheWindowModule) {
    const std::filesystem::path program = ProgramAlone();
    const std::vector<std::string> runs[] = {
        {"--version"},
        {"--help"},
        {"--headless", "--bot", "--frames", "120", "--seed", "6", "--save-dir", saveDir.string()},
        {"--balance", "1", "--attempts", "1", "--seed", "2"},
    };
    for (const std::vector<std::string>& arguments : runs) {
        SCOPED_TRACE(arguments[0]);
        const ProgramRun run = RunProgram(arguments, folder, {{"DISPLAY", std::nullopt}}, program);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err.find("window module"), std::string::npos) << run.err;
    }
    EXPECT_TRUE(std::filesystem::exists(engine::SqlitePreferenceStore::SaveFileIn(saveDir)));
}

TEST_F(ProgramTest, WithoutADisplayItSaysSoAndSuggestsHeadless) {
    const ProgramRun run = Run(
        {"--frames", "1", "--mute", "--save-dir", saveDir.string()},
        {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", "x11"}});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(OneLine(run.err)) << run.err;
    EXPECT_NE(run.err.find("display"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
}

// The sound libraries' own chatter (every backend tried, every sound card missing) stays off
// the terminal; the program says in one line of its own whether it plays with sound.
TEST_F(ProgramTest, AWindowStartLeavesTheSoundLibrariesQuiet) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display; run under xvfb-run";
    // Under the sanitizers the leak checker lists the suppressions it used; that is its own say.
    const char* leakOptions = std::getenv("LSAN_OPTIONS");
    const ProgramRun run = Run(
        {"--size", "270x480", "--frames", "3", "--save-dir", saveDir.string()},
        {{"ALSOFT_LOGLEVEL", std::nullopt},
         {"LSAN_OPTIONS", std::string(leakOptions ? leakOptions : "") + ":print_suppressions=0"}});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::istringstream lines(run.err);
    std::set<std::string> seen;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_TRUE(line.starts_with("bowline: ")) << "not the program's own: " << line;
        EXPECT_TRUE(seen.insert(line).second) << "said again: " << line;
    }
}

TEST_F(ProgramTest, WindowRunSavesAScreenshotOfItsLastFrame) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display; run under xvfb-run";
    const std::filesystem::path shot = folder / "last frame.png";
    // Under the sanitizers this run is checked for leaks too, the GL driver's included.
    const ProgramRun run = Run({"--size", "270x480", "--frames", "3", "--mute", "--screenshot",
                                shot.string(), "--save-dir", saveDir.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    EXPECT_EQ(width, 270);
    EXPECT_EQ(height, 480);
    // The window is opaque, whatever its framebuffer keeps in alpha.
    bool opaque = true;
    for (int i = 3; i < width * height * 4; i += 4)
        opaque = opaque && pixels[i] == 255;
    EXPECT_TRUE(opaque);
    stbi_image_free(pixels);
}

// Fullscreen fills the whole screen with the game and its sky, even without a window manager
// to grow the window: no part of the picture is left undrawn.
TEST_F(ProgramTest, FullscreenDrawsOverTheWholeScreen) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display; run under xvfb-run";
    const std::filesystem::path shot = folder / "fullscreen.png";
    const ProgramRun run = Run({"--fullscreen", "--frames", "3", "--mute", "--screenshot",
                                shot.string(), "--save-dir", saveDir.string()},
                               {{"ASAN_OPTIONS", "detect_leaks=0"}});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    EXPECT_GT(width * height, 540 * 960) << width << "x" << height;
    long black = 0;
    for (long i = 0; i < static_cast<long>(width) * height * 4; i += 4)
        black += pixels[i] == 0 && pixels[i + 1] == 0 && pixels[i + 2] == 0;
    EXPECT_LT(black, static_cast<long>(width) * height / 100) << "pixels left black";
    stbi_image_free(pixels);
}

} // namespace
} // namespace app

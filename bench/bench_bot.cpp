// The whole headless game as the program runs it: data files read, save file opened, scenes
// built, then N frames of 1/60 s with the bot playing. "x_real_time" is game seconds per wall
// second; "levels_won" shows the bot still plays as it should.
#include "app/LaunchOptions.h"
#include "app/Program.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

/// A fresh save folder for every run, so each starts from level 1.
class SaveFolder {
public:
    SaveFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bowline-bench-XXXXXX");
        path_ = mkdtemp(pattern.data()) ? pattern : std::string{};
    }
    ~SaveFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// Runs the program headless, on a fresh save unless given a folder; returns the levels the
/// bot won.
int RunGame(std::uint64_t frames, bool bot, const SaveFolder* kept = nullptr) {
    int won = 0;
    const engine::Log::Sink previous =
        engine::Log::SetSink([&won](engine::LogLevel, std::string_view line) {
            if (line.starts_with("Bot: level") && line.find(" won ") != std::string_view::npos)
                ++won;
        });
    std::optional<SaveFolder> fresh;
    if (!kept)
        fresh.emplace();
    const SaveFolder& save = kept ? *kept : *fresh;
    app::LaunchOptions options;
    options.headless = true;
    options.bot = bot;
    options.frames = frames;
    options.seed = 3;
    options.saveDir = save.Path();
    const int result = app::Program::Run(options);
    engine::Log::SetSink(previous);
    benchmark::DoNotOptimize(result);
    return won;
}

void BM_HeadlessBot(benchmark::State& state) {
    const auto frames = static_cast<std::uint64_t>(state.range(0));
    int won = 0;
    for (auto _ : state)
        won = RunGame(frames, true);
    state.counters["levels_won"] = won;
    state.counters["x_real_time"] = benchmark::Counter(
        static_cast<double>(frames) / 60.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_HeadlessBot)->Arg(6000)->Arg(36000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Start-up to the first frame, as `bowline --headless --frames 1`.
void BM_HeadlessStart(benchmark::State& state) {
    for (auto _ : state)
        RunGame(1, false);
}
BENCHMARK(BM_HeadlessStart)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same start on a save that exists already: the peer that shows what making a new save
// costs.
void BM_HeadlessStartWithSave(benchmark::State& state) {
    const SaveFolder save;
    RunGame(1, false, &save);
    for (auto _ : state)
        RunGame(1, false, &save);
}
BENCHMARK(BM_HeadlessStartWithSave)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

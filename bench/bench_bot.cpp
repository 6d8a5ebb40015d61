// The whole headless game as the program runs it: data files read, save file opened, scenes
// built, then N frames of 1/60 s with the bot playing. "x_real_time" is game seconds per wall
// second; "levels_won" shows the bot still plays as it should. The start is also measured as
// the program itself, run as a process of its own with its shared libraries loaded.
#include "app/LaunchOptions.h"
#include "app/Program.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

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

/// Runs the built program with `arguments`, its output thrown away; false when it could not
/// be started or did not exit with 0. Adds the processor time it used to `cpuSeconds`.
bool RunProgram(std::vector<std::string> arguments, double& cpuSeconds) {
    arguments.insert(arguments.begin(), BOWLINE_PROGRAM);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0)
        if (errno != EINTR)
            return false;
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    cpuSeconds += seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// Runs the program once per iteration; "cpu_ms" is the processor time the program used.
void MeasureProgram(benchmark::State& state, const std::vector<std::string>& arguments,
                    bool freshSave) {
    double cpuSeconds = 0;
    std::optional<SaveFolder> save;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string> run = arguments;
        if (freshSave) {
            // The last run's folder goes while the clock is stopped.
            save.reset();
            save.emplace();
            run.insert(run.end(), {"--save-dir", save->Path().string()});
        }
        state.ResumeTiming();
        if (!RunProgram(run, cpuSeconds)) {
            state.SkipWithError("the program failed");
            return;
        }
    }
    state.counters["cpu_ms"] =
        benchmark::Counter(cpuSeconds * 1000.0, benchmark::Counter::kAvgIterations);
}

// `bowline --headless --frames 1` as a program, on a fresh save.
void BM_HeadlessStartAsProgram(benchmark::State& state) {
    MeasureProgram(state, {"--headless", "--frames", "1"}, true);
}
BENCHMARK(BM_HeadlessStartAsProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer: `bowline --version`, what starting the program costs before it does anything.
void BM_VersionAsProgram(benchmark::State& state) {
    MeasureProgram(state, {"--version"}, false);
}
BENCHMARK(BM_VersionAsProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

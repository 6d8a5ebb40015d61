/*
 * Times preference writes to a SQLite save file, one benchmark writing an integer and one a short
 * string. A run opens its own store in a new temp folder, writes through it once per iteration and
 * deletes the folder at the end. If the store doesn't open, the benchmark is skipped with the
 * store's error text, so both functions check the pointer before writing.
 */
#include "engine/prefs/SqlitePreferenceStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A save file in a fresh temp folder, removed when the run ends.
class BenchSave {
public:
    BenchSave() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bowline-bench-XXXXXX").string();
        // mkdtemp fills in the six X's in place, so it needs a writable buffer, and they must stay
        // at the end.
        if (mkdtemp(pattern.data()))
            folder_ = pattern;
        auto opened =
            engine::SqlitePreferenceStore::Open(engine::SqlitePreferenceStore::SaveFileIn(folder_));
        store_ = std::move(opened.store);
        error_ = std::move(opened.error);
    }
    ~BenchSave() {
        // Drops the store before its folder is removed, so the save file is no longer in use by
        // then.
        store_.reset();
        std::error_code ignored;
        if (!folder_.empty())
            std::filesystem::remove_all(folder_, ignored);
    }
    BenchSave(const BenchSave&) = delete;
    BenchSave& operator=(const BenchSave&) = delete;

    engine::SqlitePreferenceStore* Store() const { return store_.get(); }
    const std::string& Error() const { return error_; }

private:
    std::filesystem::path folder_;
    std::unique_ptr<engine::SqlitePreferenceStore> store_;
    std::string error_;
};

// One committed write of the coin count, as the game does after each wave.
void SetIntOnSaveFile(benchmark::State& state) {
    BenchSave save;
    if (!save.Store()) {
        state.SkipWithError(save.Error().c_str());
        return;
    }
    int coins = 0;
    for (auto _ : state)
        save.Store()->SetInt("Currency0", ++coins);
}

void SetStringOnSaveFile(benchmark::State& state) {
    BenchSave save;
    if (!save.Store()) {
        state.SkipWithError(save.Error().c_str());
        return;
    }
    std::string name = "Robin of the ramparts 0";
    for (auto _ : state) {
        name.back() = static_cast<char>('0' + state.iterations() % 10);
        save.Store()->SetString("PlayerName", name);
    }
}

// Nine repetitions, reported as aggregates such as mean and median.
BENCHMARK(SetIntOnSaveFile)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(SetStringOnSaveFile)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

} // namespace

// Opens any bytes as a save file. The store may refuse the file, with a message naming it, and
// must then leave it exactly as it was; a save it accepts must read and take writes. A crash,
// a sanitizer report or a refused file that changed is a fault.
#include "engine/core/Log.h"
#include "engine/prefs/SqlitePreferenceStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// One folder for the whole run, removed when the fuzzer ends.
struct Folder {
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "bowline-fuzz-save-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        path = pattern;
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const Folder folder;
    const fs::path file = engine::SqlitePreferenceStore::SaveFileIn(folder.path);
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal", ".lock"})
        fs::remove(file.string() + suffix, ignored);
    const std::string input(reinterpret_cast<const char*>(bytes), size);
    {
        std::ofstream out(file, std::ios::binary);
        out << input;
    }

    engine::SqlitePreferenceStore::OpenResult opened = engine::SqlitePreferenceStore::Open(file);
    if (!opened) {
        if (opened.error.find(file.string()) == std::string::npos || Read(file) != input ||
            fs::exists(file.string() + "-wal") || fs::exists(file.string() + "-shm"))
            std::abort();
        return 0;
    }
    engine::PreferenceStore& store = *opened.store;
    const int level = store.GetInt("Level");
    store.GetFloat("MusicVolume");
    store.GetString("LevelList");
    store.SetInt("Level", level + (level < 1000 ? 1 : 0));
    store.SetString("LevelList", "{\"levels\":[0,1,2]}");
    store.DeleteKey("Currency0");
    if (store.GetInt("Level") != level + (level < 1000 ? 1 : 0))
        std::abort();
    return 0;
}

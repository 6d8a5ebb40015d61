// Writes a few real saves into the folder given on the command line, as seeds for the save
// fuzzer: an empty file, a fresh save, and saves with a little and with much progress.
#include "engine/prefs/SqlitePreferenceStore.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

bool Make(const fs::path& folder, const std::string& name, int rows) {
    const fs::path scratch = folder / (name + ".d");
    fs::create_directories(scratch);
    const fs::path file = engine::SqlitePreferenceStore::SaveFileIn(scratch);
    {
        auto opened = engine::SqlitePreferenceStore::Open(file);
        if (!opened) {
            std::fprintf(stderr, "%s\n", opened.error.c_str());
            return false;
        }
        for (int i = 0; i < rows; ++i) {
            opened.store->SetInt("Level", i);
            opened.store->SetFloat("DamageAppendValue", 0.5f * static_cast<float>(i));
            opened.store->SetString("Key" + std::to_string(i), std::string(i % 50, 'a'));
        }
        if (rows > 0)
            opened.store->SetString("LevelList", "{\"levels\":[3,5,4]}");
    }
    fs::copy_file(file, folder / name, fs::copy_options::overwrite_existing);
    fs::remove_all(scratch);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_save_seeds FOLDER\n");
        return 2;
    }
    const fs::path folder = argv[1];
    fs::create_directories(folder);
    std::ofstream(folder / "empty").close();
    const bool made =
        Make(folder, "fresh", 0) && Make(folder, "few", 5) && Make(folder, "many", 300);
    return made ? 0 : 1;
}

/*
 * Turns typed reads and writes into calls on the hooks a derived store supplies, and runs groups
 * of writes. A getter finds the variant and checks which alternative it holds, while a setter
 * names the alternative it stores. WriteTogether brackets a callback with BeginGroup and EndGroup,
 * and one flag folds nested calls into the outermost.
 */
#include "engine/prefs/PreferenceStore.h"

#include <utility>

namespace engine {

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
    const PreferenceValue* value = Find(key);
    const int* stored = value ? std::get_if<int>(value) : nullptr;
    return stored ? *stored : fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
    const PreferenceValue* value = Find(key);
    // With int 3 stored, the float lookup gives null, so a fallback of 0.5 comes back.
    const float* stored = value ? std::get_if<float>(value) : nullptr;
    return stored ? *stored : fallback;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    const PreferenceValue* value = Find(key);
    const std::string* stored = value ? std::get_if<std::string>(value) : nullptr;
    return stored ? *stored : std::string(fallback);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    Store(key, PreferenceValue(std::in_place_type<int>, value));
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    Store(key, PreferenceValue(std::in_place_type<float>, value));
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Store(key, PreferenceValue(std::in_place_type<std::string>, value));
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    Erase(key);
}

void PreferenceStore::DeleteAll() {
    EraseAll();
}

bool PreferenceStore::WriteTogether(const std::function<void()>& writes) {
    if (grouping_) {
        // An exception thrown here ends the group only if it reaches the outermost call, which
        // takes everything back and rethrows.
        writes();
        return GroupHolds();
    }
    grouping_ = true;
    BeginGroup();
    try {
        writes();
    } catch (...) {
        grouping_ = false;
        EndGroup(false);
        throw;
    }
    grouping_ = false;
    return EndGroup(true);
}

} // namespace engine

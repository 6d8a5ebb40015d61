/*
 * Keeps preferences in an ordered map and makes a group revocable by copying the whole map when it
 * begins, so that ending it without keeping brings back keys that were changed or erased since.
 */
#include "engine/prefs/MemoryPreferenceStore.h"

#include <utility>

namespace engine {

const PreferenceValue* MemoryPreferenceStore::Find(std::string_view key) const {
    auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

void MemoryPreferenceStore::Store(std::string_view key, PreferenceValue value) {
    if (auto found = values_.find(key); found != values_.end())
        found->second = std::move(value);
    else
        values_.emplace(std::string(key), std::move(value));
}

void MemoryPreferenceStore::Erase(std::string_view key) {
    if (auto found = values_.find(key); found != values_.end())
        values_.erase(found);
}

void MemoryPreferenceStore::EraseAll() {
    values_.clear();
}

void MemoryPreferenceStore::BeginGroup() {
    beforeGroup_ = values_;
}

bool MemoryPreferenceStore::EndGroup(bool keep) {
    if (!keep)
        values_ = std::move(beforeGroup_);
    // Needed on both paths: a kept group still holds its copy, and a moved-from map has no
    // promised contents.
    beforeGroup_.clear();
    return keep;
}

} // namespace engine

#pragma once

#include "engine/prefs/PreferenceStore.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

/// Preferences that live only as long as the object; for tests and runs that must not save.
class MemoryPreferenceStore final : public PreferenceStore {
protected:
    const PreferenceValue* Find(std::string_view key) const override;
    void Store(std::string_view key, PreferenceValue value) override;
    void Erase(std::string_view key) override;
    void EraseAll() override;
    void BeginGroup() override;
    bool EndGroup(bool keep) override;
    bool GroupHolds() const override { return true; }

private:
    std::map<std::string, PreferenceValue, std::less<>> values_;
    /// The values before the open group, to take it back.
    std::map<std::string, PreferenceValue, std::less<>> beforeGroup_;
};

} // namespace engine

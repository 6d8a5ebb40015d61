#pragma once

#include <string>
#include <utility>

namespace Kel::Managers {

/// One declared float preference: its store key, its default and the cached value.
class PrefFloatData {
public:
    PrefFloatData() = default;
    PrefFloatData(std::string prefName, float defaultValue)
        : PrefName(std::move(prefName)), DefaultValue(defaultValue) {}

    /// Sets the cached value and writes it to the preference store under PrefName.
    void SetFloat(float value);
    /// The cached value; the store is not read.
    float GetFloatValue() const { return _val; }
    float val() const { return _val; }
    void SetVal(float value) { SetFloat(value); }

    std::string PrefName;
    float DefaultValue = 0;

private:
    float _val = 0;
};

} // namespace Kel::Managers

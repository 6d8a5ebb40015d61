#pragma once

#include <string>
#include <utility>

namespace Kel::Managers {

/// One declared int preference: its store key, its default and the cached value.
class PrefIntData {
public:
    PrefIntData() = default;
    PrefIntData(std::string prefName, int defaultValue)
        : PrefName(std::move(prefName)), DefaultValue(defaultValue) {}

    /// Sets the cached value and writes it to the preference store under PrefName.
    void SetInt(int value);
    /// The cached value; the store is not read.
    int GetIntValue() const { return _val; }
    int val() const { return _val; }
    void SetVal(int value) { SetInt(value); }

    std::string PrefName;
    int DefaultValue = 0;

private:
    int _val = 0;
};

} // namespace Kel::Managers

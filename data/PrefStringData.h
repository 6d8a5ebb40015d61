#pragma once

#include <string>
#include <utility>

namespace Kel::Managers {

/// One declared string preference: its store key, its default and the cached value.
class PrefStringData {
public:
    PrefStringData() = default;
    PrefStringData(std::string prefName, std::string defaultValue)
        : PrefName(std::move(prefName)), DefaultValue(std::move(defaultValue)) {}

    /// Sets the cached value and writes it to the preference store under PrefName.
    void SetString(std::string value);
    /// The cached value; the store is not read.
    const std::string& GetStringValue() const { return _val; }
    const std::string& val() const { return _val; }
    void SetVal(std::string value) { SetString(std::move(value)); }

    std::string PrefName;
    std::string DefaultValue;

private:
    std::string _val;
};

} // namespace Kel::Managers

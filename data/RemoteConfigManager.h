#pragma once

#include <string_view>
#include <vector>

namespace Kel::Utility {

/// Lookups of remotely configured tuning values. No remote source is connected to this
/// game, so every lookup answers with the default it is given; a source, if one is ever
/// wanted, goes behind these operations and callers keep relying on the default for keys
/// it does not configure.
class RemoteConfigManager {
public:
    int GetIntConfig(std::string_view key, int defaultValue = 0) const;
    float GetFloatConfig(std::string_view key, float defaultValue = 0) const;
    bool GetBoolConfig(std::string_view key, bool defaultValue = false) const;
    std::vector<int> GetIntArrayConfig(std::string_view key, std::vector<int> defaultValue) const;
    std::vector<float> GetFloatArrayConfig(std::string_view key,
                                           std::vector<float> defaultValue) const;
};

} // namespace Kel::Utility

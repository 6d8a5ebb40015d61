/*
 * Answers every lookup with the caller's own default and ignores the key. A variable that passes
 * its current value therefore keeps it: a FloatVariable holding 2.5 gets 2.5 back.
 */
#include "data/RemoteConfigManager.h"

namespace Kel::Utility {

int RemoteConfigManager::GetIntConfig(std::string_view /*key*/, int defaultValue) const {
    return defaultValue;
}

float RemoteConfigManager::GetFloatConfig(std::string_view /*key*/, float defaultValue) const {
    return defaultValue;
}

bool RemoteConfigManager::GetBoolConfig(std::string_view /*key*/, bool defaultValue) const {
    return defaultValue;
}

std::vector<int> RemoteConfigManager::GetIntArrayConfig(std::string_view /*key*/,
                                                        std::vector<int> defaultValue) const {
    // Returning the by-value parameter moves it out, so the array is not copied again here.
    return defaultValue;
}

std::vector<float> RemoteConfigManager::GetFloatArrayConfig(std::string_view /*key*/,
                                                            std::vector<float> defaultValue) const {
    return defaultValue;
}

} // namespace Kel::Utility

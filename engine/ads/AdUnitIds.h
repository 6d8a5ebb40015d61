#pragma once

#include <string>

namespace engine {

/// The ad unit each format is loaded for; the game reads them from its data files.
/// An empty id makes every load of that format fail.
struct AdUnitIds {
    std::string banner;
    std::string interstitial;
    std::string rewarded;
};

} // namespace engine

#pragma once

#include "engine/math/Random.h"

#include <cstdint>
#include <string>

namespace engine {

/// How the simulated ad network behaves. Times are real seconds.
struct SimulatedAdSettings {
    /// The player must answer a consent form before ads may be requested.
    bool consentRequired = false;
    bool consentUpdateFails = false;
    bool consentFormFails = false;
    /// The player answers a required form by refusing: ads may not be requested.
    bool consentRefused = false;

    /// Share of loads that get an ad, 0 to 1; the rest fail with no fill.
    double fillRate = 1.0;
    /// Seeds the fill rolls when the network is made, so runs repeat exactly.
    std::uint64_t seed = Random::DefaultSeed;
    /// Time from a load request to its result.
    double loadLatencySeconds = 0.5;
    /// Every load fails with a network error.
    bool injectLoadError = false;
    /// Every show fails to open.
    bool injectShowError = false;

    /// How long a shown ad runs before it has completed (a rewarded one then pays).
    double interstitialSeconds = 5.0;
    double rewardedSeconds = 15.0;
    /// The close button is there from the start; otherwise only once the ad has completed.
    bool skippable = true;
    /// A completed ad closes by itself (headless play); off, it waits for `CloseShowingAd`.
    bool closesByItself = true;

    /// What a completed rewarded ad pays.
    std::string rewardType = "reward";
    int rewardAmount = 1;
};

} // namespace engine

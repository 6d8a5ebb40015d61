#pragma once

#include "engine/ads/AdFormat.h"

namespace engine {

/// What a window program needs to draw the full-screen ad on screen.
struct ShowingAd {
    AdFormat format = AdFormat::Interstitial;
    /// Real seconds until the ad has run its course (0 once it has).
    double secondsRemaining = 0;
    /// The player may close it now; a rewarded ad closed before it completes pays nothing.
    bool closeAvailable = false;
};

} // namespace engine

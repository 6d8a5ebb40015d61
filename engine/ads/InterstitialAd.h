#pragma once

#include "engine/ads/FullScreenAd.h"

namespace engine {

/// A full-screen ad shown between levels.
class InterstitialAd : public FullScreenAd {
public:
    /// Puts the ad on screen; `OnClosed` or `OnFailedToOpen` follows on a later frame.
    void Show() { ShowWithReward({}); }
};

} // namespace engine

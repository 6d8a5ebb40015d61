#pragma once

#include "engine/ads/FullScreenAd.h"

namespace engine {

/// A full-screen ad the player chooses to watch for a reward.
class RewardedAd : public FullScreenAd {
public:
    /// Puts the ad on screen. `onReward` runs once the player has watched it to the end,
    /// before `OnClosed`; an ad closed early pays nothing.
    void Show(AdRewardCallback onReward) { ShowWithReward(std::move(onReward)); }
};

} // namespace engine

#pragma once

#include "engine/ads/RewardedAd.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <functional>
#include <string>

/// The rewarded format, on a child of the ads manager: loads one ad for its unit and shows it
/// on the player's request. The reward goes to the request that showed that ad, at most once;
/// an ad closed early pays nothing. Loads again once the ad has closed or failed to open.
class RewardAD : public engine::Component {
public:
    std::string _adUnitId;
    std::string TestIDAndorid;
    std::string TestIDIos;
    std::string AdsIDAndorid;
    std::string AdsIDIos;
    /// The loaded ad; empty until a load succeeds.
    engine::RewardedAd _rewardedAd;

    void SetID(bool Test);
    void LoadRewardedAd();
    /// Shows the ad with `reward` as its reward: RewardedOpen, then ADSOpen, then the ad.
    /// The reward belongs to this show alone (a reward of an earlier ad never pays it) and
    /// runs at most once. False, with no event and no reward, when none can be shown now.
    bool ShowRewardedAd(std::function<void()> reward);
    /// An ad is loaded and can be shown now.
    bool GetRewardedStatus() const;
    void RegisterReloadHandler(engine::RewardedAd ad);

protected:
    void OnDestroy() override;

private:
    std::uint64_t loadGeneration = 0;
};

#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/timers/Subscription.h"

#include <functional>

class BannerAD;
class InterstitialAD;
class RewardAD;

namespace Kel::Managers::Events {
class EventArgs;
}

/// The game's advertisements, on the manager scene: asks for the player's consent when it
/// starts, then starts the ad network and the three formats on its children. An interstitial
/// shows when a level loads once 40 s have passed since the last full-screen ad; a rewarded
/// ad shows on the player's request. A consent-update error leaves ads off for the run; a
/// consent-form error does not. Held by the main manager as its ads manager.
class AdsManager : public engine::Component {
public:
    /// Seconds between full-screen ads.
    static constexpr double InterstitialInterval = 40.0;
    /// Seconds from the network's start to the banner's first load.
    static constexpr double BannerDelay = 20.0;

    /// The network's test units rather than the production ones.
    bool TestAds = true;
    bool Banner = false;
    /// Found among the children when ads start; empty until then (and for good when consent
    /// never allows ads).
    engine::Ref<InterstitialAD> interstitial;
    engine::Ref<RewardAD> reward;
    engine::Ref<BannerAD> bannerAD;
    /// The interval has run out since the last full-screen ad.
    bool InterstitialShowCheck = false;
    engine::Subscription interstitialDisposable;

    /// Start-up: follows RewardedOpen and LevelLoaded for the whole run.
    void Initialize();
    /// Starts the network and the formats; runs once, when consent allows it.
    void InitAds();
    /// True once InitAds has run.
    bool AdsStarted() const { return adsStarted; }
    /// Restarts the interval: no interstitial until it has run out again.
    void InterstitialTimerStartAndReset();

    /// LevelLoaded: the interstitial, if the interval has run out.
    void LevelLoaded(const Kel::Managers::Events::EventArgs* args);
    /// RewardedOpen: a rewarded ad counts as a full-screen ad for the interval.
    void RewardedOpen(const Kel::Managers::Events::EventArgs* args);
    /// The interstitial now, if one is ready.
    void ShowInterstitial();
    /// Shows a rewarded ad; `rewardAction` runs when the player has earned its reward. False,
    /// and nothing happens, when none is ready (also when ads never started).
    bool ShowRewardAd(std::function<void()> rewardAction);
    /// A rewarded ad could be shown now.
    bool RewardedReady() const;

protected:
    /// Asks for consent; the answer comes on a later frame.
    void OnStart() override;

private:
    void ConsentUpdated();

    bool adsStarted = false;
};

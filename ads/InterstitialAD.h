#pragma once

#include "engine/ads/InterstitialAd.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <string>

/// The interstitial format, on a child of the ads manager: loads one ad for its unit, shows it
/// when a level loads after the interval, and loads the next once it has closed or failed to
/// open. A failed load is not retried; the next close or failure to open loads again.
class InterstitialAD : public engine::Component {
public:
    /// The unit loads use, chosen by SetID.
    std::string _adUnitId;
    std::string TestIDAndorid;
    std::string TestIDIos;
    std::string AdsIDAndorid;
    std::string AdsIDIos;
    /// The loaded ad; empty until a load succeeds.
    engine::InterstitialAd _interstitialAd;

    /// The test unit when `Test`, else the production one (the Android ids serve every
    /// platform the game runs on).
    void SetID(bool Test);
    /// Drops the ad held and loads a new one.
    void LoadLoadInterstitialAd();
    /// An ad is loaded and can be shown now.
    bool CheckInterStatus() const;
    /// Restarts the interval, raises ADSOpen and shows the ad; logs and leaves everything as it
    /// was when none is ready, so that the next level load tries again.
    void ShowInterstitialAd();
    /// When the ad closes or fails to open: ADSClose, then a new load.
    void RegisterReloadHandler(engine::InterstitialAd interstitialAd);

protected:
    void OnDestroy() override;

private:
    // Tells the answer of the latest load from those of loads it replaced.
    std::uint64_t loadGeneration = 0;
};

#pragma once

#include "engine/scene/Component.h"

#include <string>

/// The banner format, on a child of the ads manager: one standard banner along the bottom of
/// the screen, made when it first loads.
class BannerAD : public engine::Component {
public:
    std::string _adUnitId;
    std::string TestIDAndorid;
    std::string TestIDIos;
    std::string AdsIDAndorid;
    std::string AdsIDIos;
    /// This component's banner is up (the network holds the one banner there is).
    bool _bannerView = false;

    void SetID(bool Test);
    /// Makes the banner if there is none, then loads an ad into it.
    void LoadAd();
    /// Replaces any banner of this component's with a new one for the unit.
    void CreateBannerView();
    void DestroyBannerView();

protected:
    void OnDestroy() override;
};

/*
 * Creates, loads and removes the one banner through the ad network, with _bannerView recording
 * whether this component has made it, so a removal is only asked for after a creation.
 */
#include "ads/BannerAD.h"

#include "engine/ads/AdNetwork.h"
#include "engine/ads/BannerPosition.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"

void BannerAD::SetID(bool Test) {
    // CreateBannerView reads the id, so SetID must come before the first LoadAd; a banner already
    // made keeps its unit.
    _adUnitId = Test ? TestIDAndorid : AdsIDAndorid;
}

void BannerAD::LoadAd() {
    if (!_bannerView)
        CreateBannerView();
    engine::Log::Info("Loading banner ad.");
    engine::Runtime::Current().Ads().LoadBanner();
}

void BannerAD::CreateBannerView() {
    engine::Log::Info("Creating banner view");
    if (_bannerView)
        DestroyBannerView();
    engine::Runtime::Current().Ads().CreateBanner(_adUnitId, engine::BannerPosition::Bottom);
    _bannerView = true;
}

void BannerAD::DestroyBannerView() {
    if (!_bannerView)
        return;
    engine::Log::Info("Destroying banner view.");
    engine::Runtime::Current().Ads().DestroyBanner();
    _bannerView = false;
}

void BannerAD::OnDestroy() {
    // The banner would stay on screen after the ads are gone.
    if (_bannerView)
        engine::Runtime::Current().Ads().DestroyBanner();
    _bannerView = false;
}

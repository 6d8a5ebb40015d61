/*
 * Ties the interstitial to the shared load cycle: a successful load stores the ad and registers
 * the reload handler, and that handler starts the next load. Showing an ad also restarts the
 * manager's interval.
 */
#include "ads/InterstitialAD.h"

#include "ads/AdsManager.h"
#include "ads/FullScreenAdLoader.h"
#include "core/MainManager.h"
#include "engine/core/Log.h"

namespace {

constexpr FullScreenAdTexts Texts{
    "Loading the interstitial ad.",
    "interstitial ad failed to load an ad with error : ",
    "Interstitial ad loaded with response : ",
    "Interstitial Ad full screen content closed.",
    "Interstitial ad failed to open full screen content with error : ",
};

} // namespace

void InterstitialAD::SetID(bool Test) {
    _adUnitId = Test ? TestIDAndorid : AdsIDAndorid;
}

void InterstitialAD::LoadLoadInterstitialAd() {
    // Load works through these member pointers: it empties _interstitialAd before asking and
    // raises loadGeneration, so a late answer to an older request is recognised and destroyed.
    FullScreenAdLoader::Load(*this, &InterstitialAD::_interstitialAd,
                             &InterstitialAD::loadGeneration, &engine::AdNetwork::LoadInterstitial,
                             Texts);
}

bool InterstitialAD::CheckInterStatus() const {
    return _interstitialAd && _interstitialAd.CanShow();
}

void InterstitialAD::ShowInterstitialAd() {
    if (!CheckInterStatus()) {
        engine::Log::Error("Interstitial ad is not ready yet.");
        return;
    }
    // Comes before Show, so an ad that then fails to open has used up the interval too.
    if (AdsManager* ads = Kel::Managers::MainManager::Instance()->AdsManager.Get())
        ads->InterstitialTimerStartAndReset();
    FullScreenAdLoader::Raise(EventTypes::ADSOpen);
    engine::Log::Info("Showing interstitial ad.");
    _interstitialAd.Show();
}

void InterstitialAD::RegisterReloadHandler(engine::InterstitialAd interstitialAd) {
    FullScreenAdLoader::ReloadWhenDone(*this, interstitialAd,
                                       &InterstitialAD::LoadLoadInterstitialAd, Texts);
}

void InterstitialAD::OnDestroy() {
    // The network would otherwise keep the ad, and its handlers, for the rest of the run.
    if (_interstitialAd)
        _interstitialAd.Destroy();
    _interstitialAd = {};
}

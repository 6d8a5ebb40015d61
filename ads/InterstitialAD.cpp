#include "ads/InterstitialAD.h"

#include "ads/AdsManager.h"
#include "core/EventManager.h"
#include "core/MainManager.h"
#include "engine/ads/AdNetwork.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/runtime/Runtime.h"

#include <optional>
#include <utility>

namespace {

void Raise(EventTypes type) {
    if (Kel::Managers::Events::EventManager* bus =
            Kel::Managers::MainManager::Instance()->EventManager())
        bus->InvokeEvent(type);
}

} // namespace

void InterstitialAD::SetID(bool Test) {
    _adUnitId = Test ? TestIDAndorid : AdsIDAndorid;
}

void InterstitialAD::LoadLoadInterstitialAd() {
    if (_interstitialAd) {
        _interstitialAd.Destroy();
        _interstitialAd = {};
    }
    engine::Log::Info("Loading the interstitial ad.");
    const std::uint64_t generation = ++loadGeneration;
    const engine::Ref<InterstitialAD> self = this;
    engine::Runtime::Current().Ads().LoadInterstitial(
        _adUnitId,
        [self, generation](engine::InterstitialAd ad, std::optional<engine::AdError> error) {
            // An answer for a component that is gone, or for a load replaced since, is spent.
            if (!self || self->loadGeneration != generation) {
                if (ad)
                    ad.Destroy();
                return;
            }
            if (error || !ad) {
                engine::Log::Error("interstitial ad failed to load an ad with error : " +
                                   (error ? error->message : std::string("no ad")));
                return;
            }
            engine::Log::Info("Interstitial ad loaded with response : " + ad.ResponseDescription());
            self->_interstitialAd = ad;
            self->RegisterReloadHandler(ad);
        });
}

bool InterstitialAD::CheckInterStatus() const {
    return _interstitialAd && _interstitialAd.CanShow();
}

void InterstitialAD::ShowInterstitialAd() {
    if (!CheckInterStatus()) {
        engine::Log::Error("Interstitial ad is not ready yet.");
        return;
    }
    if (AdsManager* ads = Kel::Managers::MainManager::Instance()->AdsManager.Get())
        ads->InterstitialTimerStartAndReset();
    Raise(EventTypes::ADSOpen);
    engine::Log::Info("Showing interstitial ad.");
    _interstitialAd.Show();
}

void InterstitialAD::RegisterReloadHandler(engine::InterstitialAd interstitialAd) {
    const engine::Ref<InterstitialAD> self = this;
    interstitialAd.OnClosed([self] {
        Raise(EventTypes::ADSClose);
        engine::Log::Info("Interstitial Ad full screen content closed.");
        if (self)
            self->LoadLoadInterstitialAd();
    });
    interstitialAd.OnFailedToOpen([self](const engine::AdError& error) {
        Raise(EventTypes::ADSClose);
        engine::Log::Error("Interstitial ad failed to open full screen content with error : " +
                           error.message);
        if (self)
            self->LoadLoadInterstitialAd();
    });
}

void InterstitialAD::OnDestroy() {
    // The network would otherwise keep the ad, and its handlers, for the rest of the run.
    if (_interstitialAd)
        _interstitialAd.Destroy();
    _interstitialAd = {};
}

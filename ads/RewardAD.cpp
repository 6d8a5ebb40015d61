#include "ads/RewardAD.h"

#include "core/EventManager.h"
#include "core/MainManager.h"
#include "engine/ads/AdNetwork.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/runtime/Runtime.h"

#include <memory>
#include <optional>
#include <utility>

namespace {

void Raise(EventTypes type) {
    if (Kel::Managers::Events::EventManager* bus =
            Kel::Managers::MainManager::Instance()->EventManager())
        bus->InvokeEvent(type);
}

} // namespace

void RewardAD::SetID(bool Test) {
    _adUnitId = Test ? TestIDAndorid : AdsIDAndorid;
}

void RewardAD::LoadRewardedAd() {
    if (_rewardedAd) {
        _rewardedAd.Destroy();
        _rewardedAd = {};
    }
    engine::Log::Info("Loading the rewarded ad.");
    const std::uint64_t generation = ++loadGeneration;
    const engine::Ref<RewardAD> self = this;
    engine::Runtime::Current().Ads().LoadRewarded(
        _adUnitId, [self, generation](engine::RewardedAd ad, std::optional<engine::AdError> error) {
            if (!self || self->loadGeneration != generation) {
                if (ad)
                    ad.Destroy();
                return;
            }
            if (error || !ad) {
                engine::Log::Error("Rewarded ad failed to load an ad with error : " +
                                   (error ? error->message : std::string("no ad")));
                return;
            }
            engine::Log::Info("Rewarded ad loaded with response : " + ad.ResponseDescription());
            self->_rewardedAd = ad;
            self->RegisterReloadHandler(ad);
        });
}

bool RewardAD::GetRewardedStatus() const {
    return _rewardedAd && _rewardedAd.CanShow();
}

bool RewardAD::ShowRewardedAd(std::function<void()> reward) {
    if (!GetRewardedStatus())
        return false;
    Raise(EventTypes::RewardedOpen);
    Raise(EventTypes::ADSOpen);
    // The reward travels with this show: a second report for the same ad, or a late one after
    // another ad was shown for another feature, cannot pay twice or pay the wrong request.
    auto unpaid = std::make_shared<std::function<void()>>(std::move(reward));
    _rewardedAd.Show([unpaid](const std::string& /*type*/, int /*amount*/) {
        engine::Log::Info("Reward");
        if (std::function<void()> pay = std::exchange(*unpaid, {}))
            pay();
    });
    return true;
}

void RewardAD::RegisterReloadHandler(engine::RewardedAd ad) {
    const engine::Ref<RewardAD> self = this;
    ad.OnClosed([self] {
        Raise(EventTypes::ADSClose);
        engine::Log::Info("Rewarded Ad full screen content closed.");
        if (self)
            self->LoadRewardedAd();
    });
    ad.OnFailedToOpen([self](const engine::AdError& error) {
        Raise(EventTypes::ADSClose);
        engine::Log::Error("Rewarded ad failed to open full screen content with error : " +
                           error.message);
        if (self)
            self->LoadRewardedAd();
    });
}

void RewardAD::OnDestroy() {
    if (_rewardedAd)
        _rewardedAd.Destroy();
    _rewardedAd = {};
}

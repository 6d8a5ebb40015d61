#include "ads/RewardAD.h"

#include "ads/FullScreenAdLoader.h"
#include "engine/core/Log.h"

#include <memory>
#include <utility>

namespace {

constexpr FullScreenAdTexts Texts{
    "Loading the rewarded ad.",
    "Rewarded ad failed to load an ad with error : ",
    "Rewarded ad loaded with response : ",
    "Rewarded Ad full screen content closed.",
    "Rewarded ad failed to open full screen content with error : ",
};

} // namespace

void RewardAD::SetID(bool Test) {
    _adUnitId = Test ? TestIDAndorid : AdsIDAndorid;
}

void RewardAD::LoadRewardedAd() {
    FullScreenAdLoader::Load(*this, &RewardAD::_rewardedAd, &RewardAD::loadGeneration,
                             &engine::AdNetwork::LoadRewarded, Texts);
}

bool RewardAD::GetRewardedStatus() const {
    return _rewardedAd && _rewardedAd.CanShow();
}

bool RewardAD::ShowRewardedAd(std::function<void()> reward) {
    if (!GetRewardedStatus())
        return false;
    FullScreenAdLoader::Raise(EventTypes::RewardedOpen);
    FullScreenAdLoader::Raise(EventTypes::ADSOpen);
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
    FullScreenAdLoader::ReloadWhenDone(*this, ad, &RewardAD::LoadRewardedAd, Texts);
}

void RewardAD::OnDestroy() {
    if (_rewardedAd)
        _rewardedAd.Destroy();
    _rewardedAd = {};
}

/*
 * Holds ads back until the consent flow has run, then paces the interstitials. Control goes from
 * OnStart to ConsentUpdated to InitAds, each step started by the network's answer to the one
 * before. From then on a timer sets InterstitialShowCheck, LevelLoaded reads it, and a rewarded
 * ad's opening or an interstitial's showing clears it by restarting the timer. The callbacks hold
 * an engine::Ref to the manager and test it first, because they may run after it is gone.
 */
#include "ads/AdsManager.h"

#include "ads/BannerAD.h"
#include "ads/InterstitialAD.h"
#include "ads/RewardAD.h"
#include "core/Callback.h"
#include "core/EventManager.h"
#include "core/MainManager.h"
#include "core/TimerUtils.h"
#include "engine/ads/AdNetwork.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <optional>
#include <utility>

namespace {

engine::AdNetwork& Network() {
    return engine::Runtime::Current().Ads();
}

} // namespace

void AdsManager::Initialize() {
    Kel::Managers::Events::EventManager* bus =
        Kel::Managers::MainManager::Instance()->EventManager();
    ENGINE_REQUIRE(bus, "AdsManager.Initialize: there is no event bus; no interstitial is shown");
    using Kel::Managers::Events::Callback;
    bus->Register(EventTypes::RewardedOpen, Callback::Of<&AdsManager::RewardedOpen>(*this), false);
    bus->Register(EventTypes::LevelLoaded, Callback::Of<&AdsManager::LevelLoaded>(*this), false);
}

void AdsManager::OnStart() {
    const engine::Ref<AdsManager> self = this;
    Network().RequestConsentUpdate([self](std::optional<engine::AdError> error) {
        if (!self)
            return;
        if (error) {
            // Without up-to-date consent no ad may be requested in this run.
            engine::Log::Error(error->message);
            return;
        }
        self->ConsentUpdated();
    });
}

void AdsManager::ConsentUpdated() {
    const engine::Ref<AdsManager> self = this;
    Network().ShowConsentFormIfRequired([self](std::optional<engine::AdError> error) {
        if (!self)
            return;
        if (error) {
            // The form could not be shown; the network decides what may be shown without it.
            engine::Log::Error(error->message);
            engine::Log::Info("InitAds-- Error");
            self->InitAds();
        } else if (Network().CanRequestAds()) {
            // When ads are still not allowed after the form, neither branch runs: the format
            // references stay empty and ShowRewardAd answers false.
            engine::Log::Info("InitAds-- Consent has been gathered");
            self->InitAds();
        }
    });
}

void AdsManager::InitAds() {
    if (adsStarted)
        return;
    // Set before any work, so a second call cannot load the formats again or restart the interval.
    adsStarted = true;
    interstitial = Owner().GetComponentInChildren<InterstitialAD>(true);
    reward = Owner().GetComponentInChildren<RewardAD>(true);
    bannerAD = Owner().GetComponentInChildren<BannerAD>(true);
    if (InterstitialAD* format = interstitial.Get())
        format->SetID(TestAds);
    if (RewardAD* format = reward.Get())
        format->SetID(TestAds);
    if (BannerAD* format = bannerAD.Get())
        format->SetID(TestAds);

    const engine::Ref<AdsManager> self = this;
    // The formats load with the ids set above, so SetID has to come before this call. The interval
    // timer below does not wait for the callback: its 40 s count from InitAds, not from the first
    // loaded ad.
    Network().Initialize([self] {
        if (!self)
            return;
        if (InterstitialAD* format = self->interstitial.Get())
            format->LoadLoadInterstitialAd();
        if (RewardAD* format = self->reward.Get())
            format->LoadRewardedAd();
        if (self->Banner)
            Kel::Utility::TimerUtils::Delay(
                BannerDelay,
                [self] {
                    if (self && self->bannerAD)
                        self->bannerAD->LoadAd();
                },
                &self->Owner());
    });
    InterstitialTimerStartAndReset();
}

void AdsManager::InterstitialTimerStartAndReset() {
    engine::Log::Info("InterTimerReset");
    InterstitialShowCheck = false;
    // Ends the pending timer first. After a restart at 30 s, the old timer would otherwise set the
    // flag at 40 s, only 10 s into the new interval.
    interstitialDisposable.Dispose();
    const engine::Ref<AdsManager> self = this;
    interstitialDisposable = Kel::Utility::TimerUtils::Delay(
        InterstitialInterval,
        [self] {
            if (self)
                self->InterstitialShowCheck = true;
        },
        &Owner());
}

void AdsManager::LevelLoaded(const Kel::Managers::Events::EventArgs* /*args*/) {
    // The flag is not cleared here. InterstitialAD clears it by restarting the interval once it
    // has an ad to show, so a level load without a ready ad leaves it set for the next one.
    if (InterstitialShowCheck)
        ShowInterstitial();
}

void AdsManager::RewardedOpen(const Kel::Managers::Events::EventArgs* /*args*/) {
    InterstitialTimerStartAndReset();
}

void AdsManager::ShowInterstitial() {
    if (InterstitialAD* format = interstitial.Get())
        format->ShowInterstitialAd();
}

bool AdsManager::ShowRewardAd(std::function<void()> rewardAction) {
    // Ads that never started (consent refused or not yet given) have no format to ask.
    RewardAD* format = reward.Get();
    return format && format->ShowRewardedAd(std::move(rewardAction));
}

bool AdsManager::RewardedReady() const {
    const RewardAD* format = reward.Get();
    return format && format->GetRewardedStatus();
}

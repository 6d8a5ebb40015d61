#include "ui/CoinRewarded.h"

#include "ads/AdsManager.h"
#include "core/EventRunner.h"
#include "core/MainManager.h"
#include "core/TimerUtils.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

void CoinRewarded::OnEnable() {
    if (!CanvasGroup)
        CanvasGroup = Owner().GetComponent<engine::CanvasGroup>();
    // The check is tied to the button itself: it ends when the button goes, and starts again
    // each time the button comes up.
    checkTimer.Dispose();
    const engine::Ref<CoinRewarded> self = this;
    checkTimer = Kel::Utility::TimerUtils::Interval(
        CheckPeriod,
        [self] {
            if (self)
                self->RewardedCheck();
        },
        &Owner());
    RewardedCheck();
}

void CoinRewarded::OnDisable() {
    checkTimer.Dispose();
}

void CoinRewarded::RewardedCheck() {
    engine::Log::Info("RewardedCheck");
    const AdsManager* ads = Kel::Managers::MainManager::Instance()->AdsManager.Get();
    if (engine::CanvasGroup* group = CanvasGroup.Get())
        group->SetAlpha(ads && ads->RewardedReady() ? 1.0f : 0.0f);
}

void CoinRewarded::GetRewarded() {
    Kel::Managers::MainManager* main = Kel::Managers::MainManager::Instance();
    AdsManager* ads = main->AdsManager.Get();
    if (!ads)
        return;
    // The payment holds nothing of the button's: it is made even if the button has gone by
    // then, and ends only with the main manager.
    const std::int32_t value = RewardedValue;
    const engine::Ref<engine::SceneObject> mainObject = &main->Owner();
    const bool shown = ads->ShowRewardAd([value, mainObject] {
        if (!mainObject)
            return; // the game is shutting down
        Kel::Utility::TimerUtils::Delay(
            PayDelay,
            [value] { Kel::Managers::Events::EventRunner::EarnCurrency(0, value, false); },
            mainObject.Get());
    });
    // The ad on screen is spent: the button hides until the next one is ready.
    if (shown)
        RewardedCheck();
}

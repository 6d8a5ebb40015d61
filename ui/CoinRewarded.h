#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/timers/Subscription.h"

#include <cstdint>

namespace engine {
class CanvasGroup;
}

/// The coin offer: a button that pays `RewardedValue` of money for watching a rewarded ad.
/// It shows (its group's alpha) only while a rewarded ad is ready, checked when it comes up and
/// every 2 s while it stays up; it stays pressable while hidden, and a press with no ad ready
/// does nothing. The money is paid 0.35 s after the reward has been earned; an ad closed early
/// pays nothing.
class CoinRewarded : public engine::Component {
public:
    static constexpr double CheckPeriod = 2.0;
    static constexpr double PayDelay = 0.35;

    /// Money (currency 0) paid per reward.
    std::int32_t RewardedValue = 250;
    /// The button's own group, taken when the component comes up.
    engine::Ref<engine::CanvasGroup> CanvasGroup;

    /// The button's press: shows a rewarded ad, if one is ready.
    void GetRewarded();
    /// Shows the button while a rewarded ad is ready and hides it otherwise.
    void RewardedCheck();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription checkTimer;
};

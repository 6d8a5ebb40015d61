#include "ui/CurrencyUI.h"

#include "engine/animation/VertexAnimator.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/NumberText.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Kel::Managers::Menu {

namespace {

float FrameGameDelta() {
    return engine::Runtime::Current().GetTime().FrameDelta();
}

} // namespace

void CurrencyUI::Initialize(std::shared_ptr<const engine::Sprite> currencyIcon,
                            std::string currencySign, std::int32_t currencyAmount) {
    if (engine::Image* image = currencyImage.Get())
        image->SetSprite(std::move(currencyIcon));
    this->currencySign = std::move(currencySign);
    SetCurrency(currencyAmount);
}

void CurrencyUI::SetCurrency(std::int32_t nextAmount) {
    if (currencyAmount < nextAmount)
        PlayState("Earn");
    else if (currencyAmount > nextAmount)
        PlayState("Spend");
    currencyAmount = nextAmount;
    ShowAmount();
}

void CurrencyUI::SetCurrencyIncremental(std::int32_t nextAmount) {
    StopRoutine(incrementRoutine);
    incrementRoutine = {};
    PlayState("Earn");
    // A hidden counter cannot run a count; it must not keep showing the old amount.
    if (!IsActiveAndEnabled()) {
        SetCurrency(nextAmount);
        return;
    }
    incrementRoutine = StartRoutine(MoneyChangeRoutine(nextAmount));
}

engine::Routine CurrencyUI::MoneyChangeRoutine(std::int32_t nextAmount) {
    float t = 0.0f;
    while (t < 1.0f) {
        currencyAmount = CountStep(currencyAmount, nextAmount, t);
        ShowAmount();
        t += 2.0f * FrameGameDelta();
        // A paused game holds the count where it is: the share already reached would
        // otherwise keep moving the amount on frames where no game time passes.
        do
            co_await engine::NextFrame{};
        while (FrameGameDelta() <= 0.0f);
    }
    PlayState("Empty");
    SetCurrency(nextAmount);
}

std::int32_t CurrencyUI::CountStep(std::int32_t shown, std::int32_t target, float share) {
    const float left =
        static_cast<float>(static_cast<std::int64_t>(target) - static_cast<std::int64_t>(shown));
    const float reached = static_cast<float>(shown) + std::clamp(share, 0.0f, 1.0f) * left;
    // Single precision can land a little past either end for large amounts.
    const double low = std::min(shown, target);
    const double high = std::max(shown, target);
    return static_cast<std::int32_t>(
        std::clamp(std::trunc(static_cast<double>(reached)), low, high));
}

void CurrencyUI::PlayState(std::string_view state) {
    engine::VertexAnimator* animator = currencyAnimator.Get();
    if (!animator)
        return;
    // A state already under way carries on; one that has ended plays again from its start.
    if (animator->CurrentClip() == state && animator->IsPlaying())
        return;
    animator->Restart(state);
}

void CurrencyUI::ShowAmount() {
    if (engine::Text* text = currencyAmountText.Get())
        text->SetString(Extensions::NumberText::Abbreviated(currencyAmount,
                                                            Extensions::NumberText::MoneyDigits) +
                        currencySign);
}

} // namespace Kel::Managers::Menu

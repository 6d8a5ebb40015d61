/*
 * Keeps one upgrade button in step with its item, the player's money and the rewarded ad.
 * Initialize must run first: it finds the canvas group and subscribes to the events that call for
 * a redraw. Every change then ends in SetupUI, which redraws the whole button from the item's
 * present state, whether it came from an event, a purchase, a finished ad or a change in ad
 * readiness.
 */
#include "game/economy/UpgradeButton.h"

#include "ads/AdsManager.h"
#include "core/Callback.h"
#include "core/CurrencyBalance.h"
#include "core/EventManager.h"
#include "core/MainManager.h"
#include "engine/core/Log.h"
#include "engine/math/Vector3.h"
#include "engine/scene/SceneObject.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/economy/UpgradeItemData.h"

#include <optional>
#include <string>

namespace Kel::GameMechanics::IncrementalIdle {

void UpgradeButton::Initialize() {
    group = Owner().GetComponent<engine::CanvasGroup>();
    Managers::Events::EventManager* bus = Managers::MainManager::Instance()->EventManager();
    ENGINE_REQUIRE(bus, "UpgradeButton: there is no event bus; the button does not follow the "
                        "money.");
    // Initialize runs at every level; the button follows each event once.
    using Managers::Events::Callback;
    const Callback refresh = Callback::Of<&UpgradeButton::UpdateButton>(*this);
    for (const EventTypes type : {EventTypes::LevelLoaded, EventTypes::CurrencySpent}) {
        bus->Unregister(type, refresh);
        bus->Register(type, refresh);
    }
    SetupUI();
}

void UpgradeButton::UpdateButton(const Managers::Events::EventArgs* /*args*/) {
    SetupUI();
}

// An item that fails MaxLevelCheck is not unaffordable, so its button stays at full alpha and
// offers no ad. A balance that cannot be read counts as too little money. A price equal to the
// balance is affordable: 50 against 50 gives false.
bool UpgradeButton::Unaffordable() const {
    if (!item || !item->MaxLevelCheck())
        return false;
    const Managers::CurrencyBalance* balances =
        Managers::MainManager::Instance()->CurrencyBalance();
    const std::optional<std::int32_t> money = balances ? balances->Balance(0) : std::nullopt;
    return !money || item->currentPrice > static_cast<float>(*money);
}

void UpgradeButton::SetupUI() {
    if (!item)
        return;
    // Remembered for OnFrame, which would redraw on every frame after a change if this were not
    // updated.
    offerReady = RewardedReady();
    if (engine::SceneObject* offer = rewardedObject.Get()) {
        // The ad is offered only to a player who cannot pay for the next level.
        const bool offered = offerReady && Unaffordable();
        if (offer->ActiveSelf() != offered)
            offer->SetActive(offered);
    }
    if (engine::Text* text = level.Get())
        text->SetString(std::to_string(item->currentLevel));
    if (engine::Text* text = price.Get())
        text->SetString(item->currentLevel < item->maxLevel ? std::to_string(item->CurrentPrice())
                                                            : std::string("Max"));
    if (engine::CanvasGroup* own = group.Get())
        own->SetAlpha(Unaffordable() ? inactiveAlpha : 1.0f);
}

void UpgradeButton::Upgrade() {
    if (!item || !item->Upgrade())
        return;
    Punch();
    SetupUI();
}

void UpgradeButton::RewardedClick() {
    ::AdsManager* ads = Managers::MainManager::Instance()->AdsManager.Get();
    if (!ads || !item)
        return;
    const engine::Ref<UpgradeButton> self = this;
    // The button or its item may be gone when the ad calls back, so both are checked again.
    ads->ShowRewardAd([self] {
        if (!self || !self->item)
            return;
        self->item->FreeUpgrade();
        self->Punch();
        self->SetupUI();
    });
}

// Ad readiness is polled here, since neither event the button follows reports it. A button without
// an offer object has no need of it.
void UpgradeButton::OnFrame() {
    if (rewardedObject && RewardedReady() != offerReady)
        SetupUI();
}

bool UpgradeButton::RewardedReady() {
    const ::AdsManager* ads = Managers::MainManager::Instance()->AdsManager.Get();
    return ads && ads->RewardedReady();
}

void UpgradeButton::Punch() {
    // A running punch is ended first, because one started halfway through would take the swollen
    // scale as its resting size.
    if (punchTween.IsActive())
        punchTween.Kill(true);
    punchTween = engine::Tweens::PunchScale(GetTransform(), {punch.x, punch.y, 0.0f}, punchDuration,
                                            punchVibrato, 1.0f);
}

} // namespace Kel::GameMechanics::IncrementalIdle

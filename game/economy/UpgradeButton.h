#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/tweens/Tween.h"

#include <cstdint>
#include <memory>

namespace engine {
class CanvasGroup;
class SceneObject;
class Text;
} // namespace engine
namespace Kel::Managers::Events {
class EventArgs;
}

namespace Kel::GameMechanics::IncrementalIdle {

class UpgradeItemData;

/// Shows one upgrade's level and price ("Max" at the last level) and buys it when pressed;
/// greyed while the player cannot afford a level that can still be gained.
class UpgradeButton : public engine::Component {
public:
    /// The control that offers the next level for a rewarded ad: shown while the level cannot
    /// be afforded and a rewarded ad is ready.
    engine::Ref<engine::SceneObject> rewardedObject;
    std::shared_ptr<UpgradeItemData> item;
    /// Scale punch of a level gained.
    engine::Vector2 punch{0.2f, 0.2f};
    std::int32_t punchVibrato = 10;
    float punchDuration = 0.3f;
    /// The group's opacity while the level cannot be afforded.
    float inactiveAlpha = 0.55f;
    /// currentLevel.
    engine::Ref<engine::Text> level;
    /// The price, or "Max".
    engine::Ref<engine::Text> price;
    /// The button's own group, taken at Initialize.
    engine::Ref<engine::CanvasGroup> group;
    engine::Tween punchTween;

    /// Takes the group, follows LevelLoaded and CurrencySpent (once, however often it runs)
    /// and refreshes.
    void Initialize();
    /// Refreshes (SetupUI); the handler of LevelLoaded and CurrencySpent.
    void UpdateButton(const Managers::Events::EventArgs* args = nullptr);
    void SetupUI();
    /// The buy control: buys a level, punches and refreshes; nothing when it cannot be bought.
    void Upgrade();
    /// The rewarded control: shows a rewarded ad, and when its reward is earned gains the level
    /// for free, punches and refreshes. Nothing happens when no rewarded ad is ready.
    void RewardedClick();
    /// A level can still be gained but the money is below its price, compared as the
    /// purchase compares it (the untruncated price).
    bool Unaffordable() const;

protected:
    /// Follows the rewarded ad's readiness, which changes without an event.
    void OnFrame() override;

private:
    void Punch();
    static bool RewardedReady();

    // The readiness the offer was last shown for.
    bool offerReady = false;
};

} // namespace Kel::GameMechanics::IncrementalIdle

#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/timers/Subscription.h"
#include "engine/tweens/Tween.h"
#include "game/skills/Skill.h"
#include "services/PoolID.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Image;
class Sprite;
} // namespace engine

namespace Kel::Managers {
class PoolingManager;
}

namespace Kel::Bowline {

class ArrowTarget;
class SkillManager;

/// A reward of the player's level-ups, one component per skill in the level. On offer until
/// the player picks its card; then taken (Active) with a symbol in the skill row, and every
/// later pick of the same card gains it a level. The card texts and the level values come
/// from the authored update lists: the increment of the next level of a list L is
/// L[SkillLevel mod length of L], so a card shows what taking it will add.
class Skills : public engine::Component {
public:
    /// Taken by the player.
    bool Active = false;
    /// An arrow skill that is charged and may ride on the next volley.
    bool Ready = false;
    /// Levels gained; also the index of the next update value.
    std::int32_t SkillLevel = 0;
    std::string Name;
    std::string GeneralInfo;
    std::string Info1;
    std::string Info2;
    std::shared_ptr<const engine::Sprite> TargetCardSprite;
    std::shared_ptr<const engine::Sprite> TargetSymbol;
    /// The symbol's cooldown fill, given when the skill is taken.
    engine::Ref<engine::Image> TargetProgressImage;
    /// Period or cooldown in seconds.
    float SkillTime = 10.0f;
    /// How an arrow applies the skill (arrow skills only).
    Skill SkillType = Skill::BombArrow;
    /// The effect shown where the skill strikes.
    Managers::Pool::PoolID ContactFxPoolID = Managers::Pool::PoolID::Currency;
    engine::Subscription SkillTimer;
    engine::Ref<Bowline::SkillManager> skillManager;
    /// Per-level increments of the first value ("Damage").
    std::vector<float> Update1Values;
    /// Per-level increments of the second value ("Other").
    std::vector<float> Update2Values;
    engine::Ref<Managers::PoolingManager> PoolingManager;

    /// A number as the cards write it: plain decimal without trailing zeros (150, 2.5, 1.2).
    static std::string Number(float value);
    /// The next increment of `values` at `level`; 0 for an empty list.
    static float NextValue(const std::vector<float>& values, std::int32_t level);

    /// Takes the skill: its first level, the symbol's fill, its timer, its own start-up.
    virtual void SkillActive(engine::Image* newTargetProgressImage);
    /// Where a concrete skill starts working once taken.
    virtual void SpecificSkillActive() {}
    virtual std::string GetInfo1();
    virtual std::string GetInfo2();
    virtual std::string GetInfo1UpdateValue();
    virtual std::string GetInfo2UpdateValue();
    /// Applies the next update values and advances SkillLevel.
    virtual void SkillUpdate() {}
    /// The base period: the fill runs down over SkillTime and SkillAction runs at each tick.
    virtual void SkillTimerStart();
    /// Pulses the symbol: up to 1.1, back to 0.9.
    virtual void PunchSymbol();
    virtual void SkillAction() {}
    /// An arrow carrying the skill hit this enemy.
    virtual void SkillAction(ArrowTarget& targetEnemyBase);
    /// An arrow carrying the skill struck or landed here, in world space.
    virtual void SkillAction(engine::Vector3 targetPosition);
    /// Lent to the volley being aimed.
    virtual void SkillCalled() {}
    /// The volley carrying it has left.
    virtual void SkillFired() {}

    /// The running cooldown fill of the symbol, if any.
    const engine::Tween& FillTween() const { return fillTween_; }

protected:
    void OnStart() override;

    /// The next increments of the two lists, as this level's pick would apply them.
    float NextUpdate1() const { return NextValue(Update1Values, SkillLevel); }
    float NextUpdate2() const { return NextValue(Update2Values, SkillLevel); }
    /// The shared cooldown percent of the level's skill manager, 0 without one.
    float CoolDownPercent();
    /// Sets the symbol's fill to `from` and runs it to 0 over `seconds` (Linear), then calls
    /// `done`. The fill and its call end with this skill: a later fill replaces it, and a
    /// skill that is switched off or destroyed (its level unloaded) leaves the slot alone.
    void RunFill(float seconds, std::function<void()> done = {});
    /// Sets the symbol's fill at once, ending a running fill.
    void SetFill(float amount);
    Managers::PoolingManager* Pools();

private:
    engine::Tween fillTween_;
    engine::Tween punchTween_;
};

} // namespace Kel::Bowline

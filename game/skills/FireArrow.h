#pragma once

#include "game/skills/ElementalArrowSkill.h"

#include <cstdint>

namespace Kel::Bowline {

/// Every arrow of the volley sets the enemy it hits on fire: damageRepeatCount ticks of
/// damage, one every damageWaitTime seconds. Arrows that land on the ground do nothing.
class FireArrow : public ElementalArrowSkill {
public:
    /// Per burn tick.
    float damage = 5.0f;
    /// Seconds between ticks.
    float damageWaitTime = 1.0f;
    std::int32_t damageRepeatCount = 5;
    /// The burning effect attached to the enemy.
    Managers::Pool::PoolID continuousFxPoolID = Managers::Pool::PoolID::Currency;

    void SkillAction(ArrowTarget& targetEnemyBase) override;
    using ElementalArrowSkill::SkillAction;
    std::string GetInfo1() override;
    std::string GetInfo1UpdateValue() override;
    std::string GetInfo2() override;
    std::string GetInfo2UpdateValue() override;
    /// The tick count grows by the second list's increment truncated toward zero.
    void SkillUpdate() override;
};

} // namespace Kel::Bowline

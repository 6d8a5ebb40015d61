/*
 * Passes its burn values to the enemy an arrow hits, and raises the damage and the tick count with
 * each level.
 */
#include "game/skills/FireArrow.h"

#include "game/archery/ArrowTarget.h"

namespace Kel::Bowline {

void FireArrow::SkillAction(ArrowTarget& targetEnemyBase) {
    targetEnemyBase.ContinuousDamageAction(damage, damageWaitTime, damageRepeatCount,
                                           continuousFxPoolID);
}

std::string FireArrow::GetInfo1() {
    return Info1 + "(" + Number(damage) + ")";
}

std::string FireArrow::GetInfo1UpdateValue() {
    return "+" + Number(NextUpdate1());
}

std::string FireArrow::GetInfo2() {
    return Info2 + "(" + std::to_string(damageRepeatCount) + ")";
}

std::string FireArrow::GetInfo2UpdateValue() {
    return "+" + Number(NextUpdate2());
}

void FireArrow::SkillUpdate() {
    damage += NextUpdate1();
    // The cast drops the fraction, so an increment of 1.9 adds one tick.
    damageRepeatCount += static_cast<std::int32_t>(NextUpdate2());
    // Raised last, so both increments are read at the old level.
    ++SkillLevel;
}

} // namespace Kel::Bowline

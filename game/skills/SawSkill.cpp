/*
 * Switches the saw object on when the skill is taken and keeps the damage of its hazard in step
 * with the skill's level.
 */
#include "game/skills/SawSkill.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "game/enemies/EnemyObstacleController.h"

namespace Kel::Bowline {

void SawSkill::SkillTimerStart() {
    PunchSymbol();
    SetFill(0.0f);
    engine::SceneObject* saw = sawObject.Get();
    if (!saw) {
        engine::Log::Error("SawSkill: there is no saw to switch on for " + Name);
        return;
    }
    saw->SetActive(true);
}

std::string SawSkill::GetInfo1() {
    return Info1 + "(" + Number(sawDamage) + ")";
}

std::string SawSkill::GetInfo1UpdateValue() {
    return "+" + Number(NextUpdate1());
}

void SawSkill::SkillUpdate() {
    sawDamage += NextUpdate1();
    ++SkillLevel;
    // Skills::SkillActive calls SkillUpdate before SkillTimerStart, so the hazard has its damage
    // before the saw is switched on here for the first time.
    HandDamageToSaw();
}

void SawSkill::HandDamageToSaw() {
    engine::SceneObject* saw = sawObject.Get();
    auto* hazard = saw ? saw->GetComponentInChildren<EnemyObstacleController>(true) : nullptr;
    if (hazard)
        hazard->damage = sawDamage;
    else
        engine::Log::Error("SawSkill: the saw of " + Name + " has no hazard to hurt enemies with");
}

} // namespace Kel::Bowline

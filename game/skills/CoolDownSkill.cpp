#include "game/skills/CoolDownSkill.h"

#include "engine/core/Log.h"
#include "game/archery/GameClassesReferences.h"
#include "game/skills/SkillManager.h"

#include <algorithm>

namespace Kel::Bowline {

namespace {
constexpr float MostCoolDownPercent = 75.0f;
}

void CoolDownSkill::SkillTimerStart() {
    PunchSymbol();
    SetFill(0.0f);
    UpdateSkillManager();
}

void CoolDownSkill::UpdateSkillManager() {
    if (!skillManager)
        if (GameClassesReferences* registry = GameClassesReferences::Instance.Get())
            skillManager = registry->SkillManager;
    if (SkillManager* manager = skillManager.Get())
        manager->CoolDownPercentUpdate(coolDownPercent);
    else
        engine::Log::Error("CoolDownSkill: there is no skill manager to shorten the cooldowns of");
}

std::string CoolDownSkill::GetInfo1() {
    return Info1 + "(" + Number(coolDownPercent) + ")";
}

std::string CoolDownSkill::GetInfo1UpdateValue() {
    return "+" + Number(NextUpdate1());
}

void CoolDownSkill::SkillUpdate() {
    coolDownPercent = std::clamp(coolDownPercent + NextUpdate1(), 0.0f, MostCoolDownPercent);
    ++SkillLevel;
    // Taking the skill writes the percent in SkillTimerStart; every later level must reach
    // the other skills too, or the card would promise a cooldown no skill gets.
    if (Active)
        UpdateSkillManager();
}

} // namespace Kel::Bowline

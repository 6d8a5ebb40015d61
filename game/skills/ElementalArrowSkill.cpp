/*
 * Runs the charge cycle through the Ready flag. Being taken sets it, SkillCalled clears it for the
 * volley, and SkillFired starts the recharge that sets it again when the fill has run out.
 */
#include "game/skills/ElementalArrowSkill.h"

#include "engine/core/Log.h"
#include "game/archery/ArrowSkillsController.h"
#include "game/archery/GameClassesReferences.h"

namespace Kel::Bowline {

void ElementalArrowSkill::SpecificSkillActive() {
    GameClassesReferences* registry = GameClassesReferences::Instance.Get();
    if (ArrowSkillsController* arrows = registry ? registry->ArrowSkillsController.Get() : nullptr)
        arrows->AddArrowSkills(*this);
    else
        engine::Log::Error("ElementalArrowSkill: there is no arrow skills controller for " + Name);
}

float ElementalArrowSkill::CoolDownSeconds() {
    // A SkillTime of 10 at a shared percent of 25 gives 10 * 0.75 = 7.5 seconds.
    return SkillTime * (1.0f - CoolDownPercent() / 100.0f);
}

void ElementalArrowSkill::SkillTimerStart() {
    PunchSymbol();
    if (!firstCall) {
        // Taken just now: charged at once.
        firstCall = true;
        Ready = true;
        SetFill(0.0f);
        return;
    }
    // The recharge can outlast the skill, so the callback looks it up through the Ref.
    const engine::Ref<ElementalArrowSkill> self = this;
    RunFill(CoolDownSeconds(), [self] {
        if (ElementalArrowSkill* skill = self.Get()) {
            skill->PunchSymbol();
            skill->Ready = true;
        }
    });
}

void ElementalArrowSkill::SkillCalled() {
    Ready = false;
}

void ElementalArrowSkill::SkillFired() {
    SkillTimerStart();
}

} // namespace Kel::Bowline

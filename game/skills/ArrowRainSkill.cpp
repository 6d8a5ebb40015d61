/*
 * Keeps the arrow rain going. Activation switches the emitter on; after that the end of each
 * cooldown fill calls ArrowRain, which asks for a salvo and starts the next fill, so the cycle
 * renews itself. The damage is kept here and handed to the emitter at each level-up.
 */
#include "game/skills/ArrowRainSkill.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "game/skills/ArrowRainController.h"

namespace Kel::Bowline {

// A SkillTime of 10 with 20 percent gives 8 s. The percent is read as a cooldown starts, so a
// later change counts from the next one.
float ArrowRainSkill::CoolDownSeconds() {
    return SkillTime * (1.0f - CoolDownPercent() / 100.0f);
}

void ArrowRainSkill::SpecificSkillActive() {
    // The emitter fires its first salvo as it starts.
    if (ArrowRainController* emitter = arrowRainController.Get())
        emitter->Owner().SetActive(true);
    else
        engine::Log::Error("ArrowRainSkill: there is no emitter to bring in for " + Name);
}

void ArrowRainSkill::SkillTimerStart() {
    PunchSymbol();
    const engine::Ref<ArrowRainSkill> self = this;
    // The fill is tied to this skill, so the salvos stop with it.
    RunFill(CoolDownSeconds(), [self] {
        if (ArrowRainSkill* skill = self.Get()) {
            skill->PunchSymbol();
            skill->Ready = true;
            skill->ArrowRain();
        }
    });
}

void ArrowRainSkill::ArrowRain() {
    // A missing or switched-off emitter skips its salvo, but the next cooldown starts all the
    // same, so the cycle does not break.
    if (ArrowRainController* emitter = arrowRainController.Get();
        emitter && emitter->IsActiveAndEnabled())
        emitter->ShotAction();
    SkillTimerStart();
}

std::string ArrowRainSkill::GetInfo1() {
    return Info1 + "(" + Number(damage) + ")";
}

std::string ArrowRainSkill::GetInfo1UpdateValue() {
    return "+" + Number(NextUpdate1());
}

void ArrowRainSkill::SkillUpdate() {
    damage += NextUpdate1();
    // The emitter fires with its own copy of the damage, so a raise kept only here would not reach
    // the arrows.
    if (ArrowRainController* emitter = arrowRainController.Get())
        emitter->UpdateDamageValue(damage);
    ++SkillLevel;
}

} // namespace Kel::Bowline

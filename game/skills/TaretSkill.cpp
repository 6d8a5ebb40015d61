#include "game/skills/TaretSkill.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "game/skills/TaretController.h"

namespace Kel::Bowline {

void TaretSkill::SkillTimerStart() {
    PunchSymbol();
    // The turret shows no cooldown.
    SetFill(0.0f);
    TaretController* turret = taretController.Get();
    if (!turret) {
        engine::Log::Error("TaretSkill: there is no turret to set up for " + Name);
        return;
    }
    turret->Owner().SetActive(true);
    turret->ResetAndUpdateTaret(waitTime);
}

std::string TaretSkill::GetInfo1() {
    return Info1 + "(" + Number(waitTime) + ")";
}

std::string TaretSkill::GetInfo1UpdateValue() {
    return "-" + Number(NextUpdate1());
}

void TaretSkill::SkillUpdate() {
    waitTime -= NextUpdate1();
    ++SkillLevel;
    // Taking the skill starts the turret in SkillTimerStart; later levels restart its rhythm.
    if (Active)
        if (TaretController* turret = taretController.Get())
            turret->ResetAndUpdateTaret(waitTime);
}

} // namespace Kel::Bowline

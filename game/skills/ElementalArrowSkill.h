#pragma once

#include "game/skills/Skills.h"

namespace Kel::Bowline {

/// The charge cycle shared by the elemental arrows. Once taken the skill joins the level's
/// arrow skills controller and is charged at once; pressing to aim lends it to the volley,
/// and after the volley has been fired it recharges over SkillTime shortened by the skill
/// manager's CoolDownPercent (read when the cooldown starts).
class ElementalArrowSkill : public Skills {
public:
    /// Set by the first cooldown start (the one made when the skill is taken).
    bool firstCall = false;

    void SpecificSkillActive() override;
    void SkillTimerStart() override;
    void SkillCalled() override;
    void SkillFired() override;

    /// Seconds of the cooldown that starts now.
    float CoolDownSeconds();
};

} // namespace Kel::Bowline

#pragma once

#include "game/skills/Skills.h"

namespace Kel::Bowline {

/// Shortens the cooldowns of the level's other skills: when taken it writes its percent
/// into the skill manager's shared CoolDownPercent, and so does every later level. It has no
/// cooldown of its own.
class CoolDownSkill : public Skills {
public:
    /// Percent, 0 to 75.
    float coolDownPercent = 5.0f;

    /// Writes coolDownPercent into the skill manager's CoolDownPercent.
    void UpdateSkillManager();

    void SkillTimerStart() override;
    std::string GetInfo1() override;
    std::string GetInfo1UpdateValue() override;
    void SkillUpdate() override;
};

} // namespace Kel::Bowline

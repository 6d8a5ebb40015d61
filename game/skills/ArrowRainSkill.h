#pragma once

#include "engine/core/Ref.h"
#include "game/skills/Skills.h"

namespace Kel::Bowline {

class ArrowRainController;

/// Brings the arrow rain's emitter onto the field: a salvo at once, then one at the end of
/// every cooldown (SkillTime shortened by the shared cooldown percent of that moment). Levels
/// raise the damage of the rain's arrows.
class ArrowRainSkill : public Skills {
public:
    /// Of each rain arrow.
    float damage = 2.0f;
    engine::Ref<ArrowRainController> arrowRainController;

    void SpecificSkillActive() override;
    void SkillTimerStart() override;
    std::string GetInfo1() override;
    std::string GetInfo1UpdateValue() override;
    void SkillUpdate() override;
    /// A salvo, then the next cooldown.
    void ArrowRain();

    /// Seconds of a cooldown that starts now.
    float CoolDownSeconds();
};

} // namespace Kel::Bowline

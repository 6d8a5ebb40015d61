#pragma once

#include "engine/core/Ref.h"
#include "game/skills/Skills.h"

namespace Kel::Bowline {

class TaretController;

/// Puts a bow turret on the field that shoots the nearest enemy in its range once per
/// waitTime; levels shorten the wait (the card shows the wait before the turret's clamp).
class TaretSkill : public Skills {
public:
    /// Seconds between shots, before the turret clamps it.
    float waitTime = 1.2f;
    engine::Ref<TaretController> taretController;

    void SkillTimerStart() override;
    std::string GetInfo1() override;
    std::string GetInfo1UpdateValue() override;
    void SkillUpdate() override;
};

} // namespace Kel::Bowline

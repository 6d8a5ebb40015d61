#pragma once

#include "game/skills/AreaArrowSkill.h"

namespace Kel::Bowline {

/// Every arrow of the volley blows up where it hits or lands.
class BombArrow : public AreaArrowSkill {
protected:
    float EffectScale() const override { return 2.5f; }
};

} // namespace Kel::Bowline

#pragma once

#include "game/skills/AreaArrowSkill.h"

namespace Kel::Bowline {

/// Every arrow of the volley strikes lightning where it hits or lands.
class LightningArrow : public AreaArrowSkill {
protected:
    float EffectScale() const override { return 1.5f; }
};

} // namespace Kel::Bowline

#pragma once

#include "engine/physics/LayerMask.h"
#include "game/skills/ElementalArrowSkill.h"

namespace Kel::Bowline {

/// An elemental arrow that strikes an area where it lands or hits: every enemy collider
/// within targetRadius takes damage. Levels raise the damage (first list) and the radius
/// (second list).
class AreaArrowSkill : public ElementalArrowSkill {
public:
    /// World units.
    float targetRadius = 3.0f;
    /// To each enemy collider in the area.
    float damage = 150.0f;
    /// The layers searched for enemies.
    engine::LayerMask targetLayerMask;

    void SkillAction(engine::Vector3 targetPosition) override;
    using ElementalArrowSkill::SkillAction;
    std::string GetInfo1() override;
    std::string GetInfo1UpdateValue() override;
    void SkillUpdate() override;

protected:
    /// The contact effect's size at the strike.
    virtual float EffectScale() const = 0;
};

} // namespace Kel::Bowline

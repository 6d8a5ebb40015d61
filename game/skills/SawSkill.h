#pragma once

#include "engine/core/Ref.h"
#include "game/skills/Skills.h"

namespace engine {
class SceneObject;
}

namespace Kel::Bowline {

class EnemyObstacleController;

/// Switches on a saw on the field that hurts every enemy that touches it; levels raise the
/// damage of each touch, which the saw deals from then on.
class SawSkill : public Skills {
public:
    engine::Ref<engine::SceneObject> sawObject;
    /// Damage of each touch of the saw.
    float sawDamage = 0.0f;

    void SkillTimerStart() override;
    std::string GetInfo1() override;
    std::string GetInfo1UpdateValue() override;
    void SkillUpdate() override;

private:
    /// Hands sawDamage to the saw's hazard.
    void HandDamageToSaw();
};

} // namespace Kel::Bowline

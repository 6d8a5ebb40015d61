#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "game/archery/Skill.h"

namespace Kel::Bowline {

class ArrowTarget;

/// The part of a skill that rides on arrows: its kind, whether it is charged, and what it
/// does where an arrow carrying it lands or hits. The skills derive from it.
class ArrowSkill : public engine::Component {
public:
    /// Charged: may ride on the next volley.
    bool Ready = false;
    /// How an arrow applies this skill on contact.
    Skill SkillType = Skill::BombArrow;

    /// An arrow carrying the skill hit this enemy (fire arrows burn it).
    virtual void SkillAction(ArrowTarget& targetEnemyBase) { (void)targetEnemyBase; }
    /// An arrow carrying the skill struck or landed here, in world space (bomb, lightning).
    virtual void SkillAction(engine::Vector3 targetPosition) { (void)targetPosition; }
    /// The skill was picked for the volley being aimed.
    virtual void SkillCalled() {}
    /// The volley carrying the skill has left.
    virtual void SkillFired() {}
};

} // namespace Kel::Bowline

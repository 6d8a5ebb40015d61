#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "game/archery/ArrowSkill.h"

#include <vector>

namespace Kel::Bowline {

/// The level's elemental arrow skills, in the order they were taken. Lends at most one
/// charged skill to each volley: the earliest taken.
class ArrowSkillsController : public engine::Component {
public:
    std::vector<engine::Ref<ArrowSkill>> ArrowSkills;

    /// A taken arrow skill joins the list.
    void AddArrowSkills(ArrowSkill& skills);
    /// The first charged skill, after telling it that it was picked (SkillCalled); null when
    /// none is charged.
    ArrowSkill* GetArrowSkills();
};

} // namespace Kel::Bowline

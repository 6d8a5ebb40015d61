#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Kel::Bowline {

class Skills;

/// The level's elemental arrow skills, in the order they were taken. Lends at most one
/// charged skill to each volley: the earliest taken.
class ArrowSkillsController : public engine::Component {
public:
    std::vector<engine::Ref<Skills>> ArrowSkills;

    /// A taken arrow skill joins the list.
    void AddArrowSkills(Skills& skills);
    /// The first charged skill, after telling it that it was picked (SkillCalled); null when
    /// none is charged.
    Skills* GetArrowSkills();
};

} // namespace Kel::Bowline

/*
 * Lends a volley the first skill in list order that still exists and is Ready; lending removes
 * nothing, so the same entry can be picked again.
 */
#include "game/archery/ArrowSkillsController.h"

#include "game/skills/Skills.h"

namespace Kel::Bowline {

void ArrowSkillsController::AddArrowSkills(Skills& skills) {
    ArrowSkills.emplace_back(skills);
}

Skills* ArrowSkillsController::GetArrowSkills() {
    for (const engine::Ref<Skills>& entry : ArrowSkills)
        if (Skills* skill = entry.Get(); skill && skill->Ready) {
            skill->SkillCalled();
            return skill;
        }
    return nullptr;
}

} // namespace Kel::Bowline

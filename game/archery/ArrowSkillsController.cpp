#include "game/archery/ArrowSkillsController.h"

namespace Kel::Bowline {

void ArrowSkillsController::AddArrowSkills(ArrowSkill& skills) {
    ArrowSkills.emplace_back(skills);
}

ArrowSkill* ArrowSkillsController::GetArrowSkills() {
    for (const engine::Ref<ArrowSkill>& entry : ArrowSkills)
        if (ArrowSkill* skill = entry.Get(); skill && skill->Ready) {
            skill->SkillCalled();
            return skill;
        }
    return nullptr;
}

} // namespace Kel::Bowline

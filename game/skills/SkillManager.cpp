/*
 * Decides which two skills each level-up offers and carries out the pick. LevelUp either opens an
 * offer or queues it behind the open one, and SkillActive closes the choice, takes or upgrades the
 * skill and then opens the next queued offer. Taking a skill moves it from AllSkills to
 * selectedSkills and raises skillCounter, which serves both as the number taken and as the next
 * slot index. CoolDownPercent is only stored here; skills read it when they start a cooldown.
 */
#include "game/skills/SkillManager.h"

#include "core/MainManager.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/skills/CardPanel.h"
#include "game/skills/SkillPanel.h"
#include "game/skills/SkillSymbol.h"
#include "game/skills/Skills.h"

#include <algorithm>
#include <string>

namespace Kel::Bowline {

void SkillManager::OnStart() {
    FindPanels();
}

bool SkillManager::FindPanels() {
    if (!skillPanel || !cardPanel)
        if (Managers::MainManager* main = Managers::MainManager::Instance()) {
            if (!skillPanel)
                skillPanel = main->SkillPanel();
            if (!cardPanel)
                cardPanel = main->CardPanel();
        }
    return skillPanel && cardPanel;
}

void SkillManager::LevelUp() {
    // Of three level-ups in a row, the first opens its cards and the other two wait; each pick
    // then opens one more.
    if (choiceOpen_) {
        ++pendingLevelUps_;
        return;
    }
    Offer();
}

bool SkillManager::Offer() {
    // A reference, so the clean-up below shortens the member list itself. With a limit of 5,
    // counts 0 to 4 draw new skills and 5 draws upgrades.
    std::vector<engine::Ref<Skills>>& pool =
        skillCounter < newSkillLimit ? AllSkills : selectedSkills;
    // Destroyed skills are no offer.
    std::erase_if(pool, [](const engine::Ref<Skills>& skill) { return !skill; });
    // The second card must differ from the first: with fewer than two skills the draw
    // could never end. The level data is checked for this when it loads.
    if (pool.size() < 2) {
        engine::Log::Error("SkillManager.LevelUp: " + std::to_string(pool.size()) +
                           " skill(s) to offer; a level-up needs two");
        return false;
    }
    FindPanels();
    if (!cardPanel) {
        engine::Log::Error("SkillManager.LevelUp: there is no card panel to offer the skills");
        return false;
    }
    engine::Random& random = engine::Random::Shared();
    const int count = static_cast<int>(pool.size());
    const int i = random.Range(0, count);
    int j = random.Range(0, count);
    // Redraws until the indexes differ, which ends only because the pool holds at least two
    // skills.
    while (j == i)
        j = random.Range(0, count);
    // Set before the panel is called, so that a pick made during that call is not overwritten
    // afterwards.
    choiceOpen_ = true;
    cardPanel->CardPanelCall(*pool[static_cast<std::size_t>(i)],
                             *pool[static_cast<std::size_t>(j)]);
    return true;
}

void SkillManager::SkillActive(Skills& targetSkill) {
    choiceOpen_ = false;
    if (targetSkill.Active) {
        targetSkill.SkillUpdate();
    } else {
        FindPanels();
        SkillPanel* panel = skillPanel.Get();
        // The count before the increment is the index of the next free slot, so the first skill
        // takes slot 0.
        const auto slotIndex = static_cast<std::size_t>(skillCounter);
        SkillSymbol* slot = panel && slotIndex < panel->SkillSymbols.size()
                                ? panel->SkillSymbols[slotIndex].Get()
                                : nullptr;
        if (!slot) {
            // The level data is checked for enough slots; a missing one must not cost the pick.
            engine::Log::Error("SkillManager.SkillActive: no symbol slot " +
                               std::to_string(skillCounter) + " for the skill " + targetSkill.Name);
            return;
        }
        selectedSkills.emplace_back(targetSkill);
        std::erase_if(AllSkills,
                      [&](const engine::Ref<Skills>& skill) { return skill == &targetSkill; });
        // Raised only once a slot has been found, together with the move between the lists, so
        // that count and slots stay matched.
        ++skillCounter;
        if (engine::Image* image = slot->SkillSymbolImage.Get())
            image->SetSprite(targetSkill.TargetSymbol);
        if (engine::Image* image = slot->SkillProgressImage.Get())
            image->SetSprite(targetSkill.TargetSymbol);
        // The skill gets the progress image because it drives the fill and scales the image's
        // parent. The slot is shown last, with its sprites and fill already set.
        targetSkill.SkillActive(slot->SkillProgressImage.Get());
        slot->Owner().SetActive(true);
    }
    if (pendingLevelUps_ > 0) {
        --pendingLevelUps_;
        Offer();
    }
}

void SkillManager::CoolDownPercentUpdate(float newCoolDownPercent) {
    CoolDownPercent = newCoolDownPercent;
}

void SkillManager::Test() {
    if (Skills* skill = TargetSkill.Get())
        SkillActive(*skill);
}

} // namespace Kel::Bowline

#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <vector>

namespace Kel::Bowline {

class CardPanel;
class SkillPanel;
class Skills;

/// The level's skills: those on offer and those taken. Each player level-up offers two
/// different cards, new skills until newSkillLimit have been taken and upgrades of taken
/// skills from then on; the card picked is taken (with the next free symbol slot) or
/// upgraded. One per level scene.
class SkillManager : public engine::Component {
public:
    /// Not yet taken, in authored order.
    std::vector<engine::Ref<Skills>> AllSkills;
    /// Shared cooldown reduction, percent.
    float CoolDownPercent = 0.0f;
    /// How many different skills can be taken.
    std::int32_t newSkillLimit = 5;
    /// Taken, in the order taken.
    std::vector<engine::Ref<Skills>> selectedSkills;
    /// Number of skills taken; the next one uses symbol slot skillCounter.
    std::int32_t skillCounter = 0;
    engine::Ref<Bowline::SkillPanel> skillPanel;
    engine::Ref<Bowline::CardPanel> cardPanel;
    /// The skill Test takes.
    engine::Ref<Skills> TargetSkill;

    /// Offers two cards. While a choice is still open, the offer waits and opens once that
    /// choice has been picked, so no level-up loses its pick.
    void LevelUp();
    /// The player picked `targetSkill`: upgraded when taken already, otherwise taken.
    void SkillActive(Skills& targetSkill);
    void CoolDownPercentUpdate(float newCoolDownPercent);
    /// Development aid: takes TargetSkill.
    void Test();

    /// Level-ups whose cards wait for the open choice to be picked.
    std::int32_t PendingLevelUps() const { return pendingLevelUps_; }
    /// A choice has been offered and not yet picked.
    bool ChoiceOpen() const { return choiceOpen_; }

protected:
    void OnStart() override;

private:
    bool FindPanels();
    /// Draws the two cards and hands them to the card panel; false when it could not.
    bool Offer();

    std::int32_t pendingLevelUps_ = 0;
    bool choiceOpen_ = false;
};

} // namespace Kel::Bowline

/*
 * Revives archers on a chain of single timers. SkillTimerStart shows the first fill and starts the
 * first interval; when a timer ends, its callback restarts the fill, asks the archer controller
 * for a revival and calls ReviveArcher for the next interval. SkillTime and the shared percent are
 * read again for each link of the chain.
 */
#include "game/skills/ReviveArchers.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/timers/TimerManager.h"
#include "game/archery/ArcherAddController.h"
#include "game/archery/GameClassesReferences.h"

#include <algorithm>

namespace Kel::Bowline {

float ReviveArchers::IntervalSeconds() {
    // The clamp in SkillUpdate bounds SkillTime and not this result: 4 seconds at 75 percent gives
    // an interval of 1 second.
    return SkillTime * (1.0f - CoolDownPercent() / 100.0f);
}

void ReviveArchers::SkillTimerStart() {
    PunchSymbol();
    if (GameClassesReferences* registry = GameClassesReferences::Instance.Get())
        archerAddController = registry->ArcherAddController;
    RunFill(IntervalSeconds());
    ReviveArcher();
}

void ReviveArchers::ReviveArcher() {
    // Drops the previous timer, so that two chains never run side by side.
    SkillTimer.Dispose();
    const engine::Ref<ReviveArchers> self = this;
    // One interval at a time, each read afresh: a fixed repeating period would keep the one
    // of the moment the skill was taken through every later upgrade.
    SkillTimer = engine::Runtime::Current().Timers().After(
        IntervalSeconds(),
        [self] {
            ReviveArchers* skill = self.Get();
            if (!skill)
                return;
            skill->PunchSymbol();
            // Uses the same formula as the timer started below, so the symbol empties as the
            // interval ends.
            skill->RunFill(skill->IntervalSeconds());
            if (ArcherAddController* archers = skill->archerAddController.Get())
                archers->ReviveArcher();
            else
                engine::Log::Error("ReviveArchers: there is no archer controller to revive with");
            skill->ReviveArcher();
        },
        &Owner());
}

std::string ReviveArchers::GetInfo1() {
    return Info1 + "(" + Number(SkillTime) + ")";
}

std::string ReviveArchers::GetInfo1UpdateValue() {
    return "-" + Number(NextUpdate1());
}

void ReviveArchers::SkillUpdate() {
    SkillTime = std::clamp(SkillTime - NextUpdate1(), ShortestInterval, LongestInterval);
    ++SkillLevel;
}

} // namespace Kel::Bowline

#pragma once

#include "engine/core/Ref.h"
#include "engine/timers/Subscription.h"
#include "game/skills/Skills.h"

namespace Kel::Bowline {

class ArcherAddController;

/// Brings a fallen archer back once per SkillTime (shortened by the shared cooldown percent)
/// for the rest of the level. Each interval is worked out when it starts, so an upgrade or a
/// new cooldown percent shortens the next one.
class ReviveArchers : public Skills {
public:
    static constexpr float ShortestInterval = 4.0f;
    static constexpr float LongestInterval = 200.0f;

    engine::Ref<Bowline::ArcherAddController> archerAddController;

    void SkillTimerStart() override;
    std::string GetInfo1() override;
    std::string GetInfo1UpdateValue() override;
    void SkillUpdate() override;
    /// Starts the next interval; at its end an archer comes back and the next one starts.
    void ReviveArcher();

    /// Seconds of an interval that starts now.
    float IntervalSeconds();
};

} // namespace Kel::Bowline

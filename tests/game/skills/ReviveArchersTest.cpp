/*
 * Tests the skill that brings fallen archers back one at a time. TakeRevive takes it with a 10 s
 * interval less its first step, Fall removes archers the way an enemy does, and the live count
 * shows when each revival lands. Checks sit just before and just after each expected moment, so
 * both early and late revivals fail. The parameterised tests change the upgrade or the shared
 * cooldown while an interval runs and expect only the next one to follow.
 */
#include "game/skills/ReviveArchers.h"

#include "FieldSkillLevel.h"

#include "game/archery/ArcherAddController.h"
#include "game/archery/ArcherBlock.h"

#include <gtest/gtest.h>

namespace Kel::Bowline {
namespace {

class ReviveArchersTest : public ::testing::Test {
protected:
    ReviveArchersTest() { archers = level.game.level.archers.archers; }

    // SkillTime is set first because taking the skill subtracts the first entry of updates from
    // it. Later entries serve later upgrades.
    ReviveArchers* TakeRevive(std::vector<float> updates = {2.0f}) {
        ReviveArchers* skill = level.AddSkill<ReviveArchers>("Revive", std::move(updates));
        skill->SkillTime = 10.0f;
        level.Take(*skill);
        return skill;
    }
    // An enemy reaches the archers and claims the last opened live one.
    void Fall() { ASSERT_NE(archers->GetDeadArcherBlock(), nullptr); }
    int Live() const { return archers->ActiveArcherCount; }

    Testing::FieldSkillLevel level;
    ArcherAddController* archers = nullptr;
};

TEST_F(ReviveArchersTest, BringsAFallenArcherBackOncePerIntervalFromTheTaking) {
    ReviveArchers* skill = TakeRevive();
    EXPECT_FLOAT_EQ(skill->SkillTime, 8.0f) << "10 less the first step of 2";
    Fall();
    Fall();
    // Three archers are live at the start, so two falls leave one and two revivals restore them
    // all.
    EXPECT_EQ(Live(), 1);
    level.Run(7.9f);
    EXPECT_EQ(Live(), 1);
    level.Run(0.2f);
    EXPECT_EQ(Live(), 2) << "the first, 8 s after the taking";
    // This reaches 15.9 s after the taking, just short of the second revival at 16 s.
    level.Run(7.8f);
    EXPECT_EQ(Live(), 2);
    level.Run(0.2f);
    EXPECT_EQ(Live(), 3);
    level.Run(8.0f);
    EXPECT_EQ(Live(), 3) << "no one left to revive";
}

// A revive interval fixed when the skill was taken would ignore every later upgrade and every
// later cooldown percent.
struct IntervalCase {
    // Becomes the suffix of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    float upgrade;     // the step of the level gained 1 s after the taking
    float coolDown;    // the shared percent set 1 s after the taking
    float secondAfter; // seconds from the first revival to the second
};

class ReviveIntervalTest : public ReviveArchersTest,
                           public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(ReviveIntervalTest, TheNextIntervalReadsTheValuesOfItsStart) {
    const IntervalCase& change = GetParam();
    ReviveArchers* skill = TakeRevive({2.0f, change.upgrade});
    Fall();
    Fall();
    level.Run(1.0f);
    // An upgrade of 0 stands for no upgrade, so the skill then stays at its first level.
    if (change.upgrade != 0.0f)
        level.manager->SkillActive(*skill);
    level.manager->CoolDownPercentUpdate(change.coolDown);
    // Now 8.1 s after the taking, just past the first revival at 8 s.
    level.Run(7.1f);
    EXPECT_EQ(Live(), 2) << "the running interval keeps its 8 s";
    // Ends 0.1 s before the second revival is due. For 6 s that is 13.9 s against 14 s, and the
    // next run goes on to 14.2 s.
    level.Run(change.secondAfter - 0.2f);
    EXPECT_EQ(Live(), 2);
    level.Run(0.3f);
    EXPECT_EQ(Live(), 3);
}

// From the 8 s interval: a step of 2 gives 6, a cut of 25 % also gives 6, and a step of 7 would
// give 1 but is held at the floor of 4.
INSTANTIATE_TEST_SUITE_P(Cases, ReviveIntervalTest,
                         ::testing::Values(IntervalCase{"Unchanged", 0.0f, 0.0f, 8.0f},
                                           IntervalCase{"Upgraded", 2.0f, 0.0f, 6.0f},
                                           IntervalCase{"ShorterCooldowns", 0.0f, 25.0f, 6.0f},
                                           IntervalCase{"UpgradeBelowTheFloor", 7.0f, 0.0f, 4.0f}),
                         [](const ::testing::TestParamInfo<IntervalCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ReviveArchersTest, TheCardShowsTheIntervalAndItsNextStepAndTheIntervalStaysWithin4To200) {
    ReviveArchers* skill = level.AddSkill<ReviveArchers>("Revive", {2.0f, 30.0f});
    skill->Info1 = "Every s";
    EXPECT_EQ(skill->GetInfo1(), "Every s(10)");
    EXPECT_EQ(skill->GetInfo1UpdateValue(), "-2");
    skill->SkillUpdate();
    // The first step gives 8; the second would give -22 and is raised to 4.
    skill->SkillUpdate();
    EXPECT_FLOAT_EQ(skill->SkillTime, 4.0f);
    // A negative step lengthens the interval: 4 + 500 is 504, cut to 200.
    skill->Update1Values = {-500.0f};
    skill->SkillUpdate();
    EXPECT_FLOAT_EQ(skill->SkillTime, 200.0f);
}

TEST_F(ReviveArchersTest, RevivalsEndWithTheSkill) {
    ReviveArchers* skill = TakeRevive();
    Fall();
    level.Run(4.0f);
    // Halfway through the 8 s interval, so a timer that kept running would revive the archer
    // during the next 10 s.
    skill->Owner().SetActive(false);
    level.Run(10.0f);
    EXPECT_EQ(Live(), 2);
    engine::DestroyNow(&skill->Owner());
    level.Run(10.0f);
    EXPECT_EQ(Live(), 2);
}

} // namespace
} // namespace Kel::Bowline

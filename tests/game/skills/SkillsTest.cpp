/*
 * Checks how skills turn their lists of increments into values and card texts, and how the base
 * skill runs its period. Taking a skill through the manager applies the first increment, and each
 * further pick applies the next, starting over at the end of the list. The card methods show the
 * current value beside the increment the next pick would add. The last test steps frames by hand
 * to follow the fill image and the action at the end of a period.
 */
#include "game/skills/Skills.h"

#include "SkillLevel.h"

#include "game/skills/BombArrow.h"
#include "game/skills/CoolDownSkill.h"
#include "game/skills/FireArrow.h"
#include "game/skills/LightningArrow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kel::Bowline {
namespace {

struct NumberCase {
    const char* name;
    float value;
    const char* text;
};

class SkillNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(SkillNumberTest, CardsWriteNumbersInPlainDecimalWithoutTrailingZeros) {
    EXPECT_EQ(Skills::Number(GetParam().value), GetParam().text);
}

// StepsSummed is the subtle case: in single precision 1.2 - 0.2 - 0.6 ends one step below the
// float nearest 0.4, so printing it with enough digits to read it back exactly would give
// 0.39999998. Large guards against exponent notation, and NegativeZero against a stray minus sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkillNumberTest,
    ::testing::Values(NumberCase{"Whole", 150.0f, "150"}, NumberCase{"Half", 2.5f, "2.5"},
                      NumberCase{"NotExactInBinary", 1.2f, "1.2"}, NumberCase{"Zero", 0.0f, "0"},
                      NumberCase{"NegativeZero", -0.0f, "0"}, NumberCase{"Negative", -2.0f, "-2"},
                      NumberCase{"Small", 0.05f, "0.05"}, NumberCase{"Large", 1.0e7f, "10000000"},
                      NumberCase{"StepsSummed", 1.2f - 0.2f - 0.6f, "0.4"}),
    [](const ::testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.name); });

// The index is the level modulo the length: with three values, level 3 gives 10 again and level 5
// gives 30.
TEST(SkillsTest, TheUpdateValuesRepeatFromTheirStartOnceTheLevelPassesTheirLength) {
    const std::vector<float> values = {10, 20, 30};
    const float expected[] = {10, 20, 30, 10, 20, 30, 10};
    for (int level = 0; level < 7; ++level)
        EXPECT_FLOAT_EQ(Skills::NextValue(values, level), expected[level]) << level;
}

class SkillValuesTest : public ::testing::Test {
protected:
    Testing::SkillLevel level;
};

TEST_F(SkillValuesTest, ABombArrowAppliesItsFirstIncrementsWhenTakenAndItsCardShowsTheNext) {
    auto* bomb = level.AddSkill<BombArrow>("Bomb");
    bomb->Info1 = "Damage";
    bomb->Info2 = "Blast grows";
    bomb->Update1Values = {50, 25, 2.5f};
    bomb->Update2Values = {0.5f};
    EXPECT_EQ(bomb->GetInfo1(), "Damage(150)");
    EXPECT_EQ(bomb->GetInfo1UpdateValue(), "+50") << "an untaken card shows the increment at 0";
    // The second line has neither a number nor an increment on the card, although Update2Values
    // does enlarge the radius below.
    EXPECT_EQ(bomb->GetInfo2(), "Blast grows");
    EXPECT_EQ(bomb->GetInfo2UpdateValue(), "");

    level.manager->SkillActive(*bomb);
    EXPECT_EQ(bomb->SkillLevel, 1);
    EXPECT_FLOAT_EQ(bomb->damage, 200.0f);
    EXPECT_FLOAT_EQ(bomb->targetRadius, 3.5f);
    EXPECT_EQ(bomb->GetInfo1(), "Damage(200)");
    EXPECT_EQ(bomb->GetInfo1UpdateValue(), "+25");
    // Two more levels add 25 and 2.5, so damage goes 200, 225, 227.5. The radius list has one
    // value, which repeats: 3.5, 4, 4.5.
    level.manager->SkillActive(*bomb);
    level.manager->SkillActive(*bomb);
    EXPECT_FLOAT_EQ(bomb->damage, 227.5f);
    EXPECT_EQ(bomb->GetInfo1(), "Damage(227.5)");
    EXPECT_EQ(bomb->GetInfo1UpdateValue(), "+50") << "the list starts again";
    EXPECT_FLOAT_EQ(bomb->targetRadius, 4.5f);
}

// The tick count is whole: 5 + 1.5 is cut to 6, while damage keeps its fraction, 5 + 2.5 = 7.5.
// The card still prints +1.5, not the one tick that was gained.
TEST_F(SkillValuesTest, AFireArrowAddsWholeTicksWhileItsCardShowsTheIncrementAsWritten) {
    auto* fire = level.AddSkill<FireArrow>("Fire");
    fire->Info1 = "Burn";
    fire->Info2 = "Ticks";
    fire->Update1Values = {2.5f};
    fire->Update2Values = {1.5f};
    EXPECT_EQ(fire->GetInfo2(), "Ticks(5)");
    EXPECT_EQ(fire->GetInfo2UpdateValue(), "+1.5");
    level.manager->SkillActive(*fire);
    EXPECT_EQ(fire->damageRepeatCount, 6) << "1.5 truncated";
    EXPECT_FLOAT_EQ(fire->damage, 7.5f);
    EXPECT_EQ(fire->GetInfo1(), "Burn(7.5)");
}

TEST_F(SkillValuesTest,
       TheCoolDownSkillWritesItsPercentWhenTakenAndStaysBetweenZeroAndSeventyFive) {
    auto* cooldown = level.AddSkill<CoolDownSkill>("Quick");
    cooldown->Info1 = "Cooldown -%";
    cooldown->Update1Values = {40};
    EXPECT_EQ(cooldown->GetInfo1(), "Cooldown -%(5)");
    EXPECT_EQ(cooldown->GetInfo1UpdateValue(), "+40");
    level.manager->SkillActive(*cooldown);
    EXPECT_FLOAT_EQ(level.manager->CoolDownPercent, 45.0f) << "the default 5 and the first 40";
    EXPECT_FLOAT_EQ(cooldown->TargetProgressImage->FillAmount(), 0.0f) << "no cooldown of its own";
    // 45 + 40 would be 85, so the upper bound of 75 applies, both in the skill and in the
    // manager's shared percent.
    level.manager->SkillActive(*cooldown);
    EXPECT_FLOAT_EQ(cooldown->coolDownPercent, 75.0f);
    EXPECT_FLOAT_EQ(level.manager->CoolDownPercent, 75.0f)
        << "every level reaches the other skills";

    cooldown->Update1Values = {-100};
    // Called directly, without a pick. 75 - 100 would be -25, which the lower bound turns into 0.
    cooldown->SkillUpdate();
    EXPECT_FLOAT_EQ(cooldown->coolDownPercent, 0.0f);
}

// A plain skill with the base period: fill, punch and SkillAction at every tick.
class PeriodicSkill : public Skills {
public:
    int actions = 0;
    // Declaring this override hides the base's other overloads of the name, so the
    // using-declaration after it brings them back.
    void SkillAction() override { ++actions; }
    using Skills::SkillAction;
};

TEST_F(SkillValuesTest, TheBasePeriodRunsTheFillDownAndActsAtEveryTick) {
    auto* skill = level.AddSkill<PeriodicSkill>("Periodic");
    // Set before the skill is taken, because taking it starts the first period.
    skill->SkillTime = 2.0f;
    level.manager->SkillActive(*skill);
    engine::Image* fill = skill->TargetProgressImage.Get();
    ASSERT_NE(fill, nullptr);
    // The punch is applied to the image's parent and shows before any frame has run.
    EXPECT_NEAR(fill->GetTransform().Parent()->LocalScale().x, 0.9f, 1e-5f);
    // 50 frames of 0.02 s make 1 s, half of the 2 s period. The tolerance of 0.02 is worth two
    // frames of fill.
    level.Step(0.02f, 50);
    EXPECT_NEAR(fill->FillAmount(), 0.5f, 0.02f);
    EXPECT_EQ(skill->actions, 0);
    // 51 frames rather than 50 end at 2.02 s, so rounding in the summed time cannot leave the
    // period unfinished.
    level.Step(0.02f, 51);
    EXPECT_EQ(skill->actions, 1);
    EXPECT_GT(fill->FillAmount(), 0.9f) << "the next period starts full";
}

} // namespace
} // namespace Kel::Bowline

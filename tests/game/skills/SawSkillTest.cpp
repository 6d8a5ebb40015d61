/*
 * Tests the saw that sweeps across the field and hurts enemies in its way. Taking the skill
 * switches on its saw object, whose SawController runs the sweep and whose EnemyObstacleController
 * holds the damage dealt. The skill has its own damage value too, so upgrades must reach both the
 * card text and that component.
 */
#include "game/skills/SawSkill.h"

#include "FieldSkillLevel.h"

#include "engine/scene/SceneObject.h"
#include "game/enemies/EnemyObstacleController.h"
#include "game/skills/SawController.h"

#include <gtest/gtest.h>

namespace Kel::Bowline {
namespace {

// The saw and the enemies share this spot, so the sweep has to pass through them.
constexpr engine::Vector3 SawPlace{0.0f, 0.0f, 10.0f};

class SawSkillTest : public ::testing::Test {
protected:
    Testing::FieldSkillLevel level;
};

TEST_F(SawSkillTest, TakingTheSawSwitchesItOnAndItHurtsTheEnemiesItSweepsInto) {
    SawSkill* skill = level.AddSaw(SawPlace, {30.0f});
    skill->sawDamage = 10.0f;
    LowEnemy* enemy = level.Enemy(SawPlace);
    engine::SceneObject& saw = *skill->sawObject;
    EXPECT_FALSE(saw.ActiveInHierarchy());
    level.Take(*skill);
    EXPECT_TRUE(saw.ActiveInHierarchy()) << "shown at once";
    EXPECT_EQ(level.Played("saw_whirr"), 1u);
    EXPECT_TRUE(saw.GetComponent<SawController>()->SweepTween().IsActive());
    level.Run(2.0f); // the sweep crosses the enemy's lane once
    // One crossing deals one hit: 10 + 30 is 40, leaving 960.
    EXPECT_FLOAT_EQ(enemy->Health, 1000.0f - 40.0f) << "10 and the first step of 30";
}

// An upgrade that changed only the card would leave the saw dealing its first damage.
TEST_F(SawSkillTest, EveryUpgradeReachesTheSawAndItsCard) {
    SawSkill* skill = level.AddSaw(SawPlace, {20.0f, 10.0f});
    skill->Info1 = "Damage";
    EXPECT_EQ(skill->GetInfo1(), "Damage(0)");
    EXPECT_EQ(skill->GetInfo1UpdateValue(), "+20");
    level.Take(*skill);
    auto* hazard = skill->sawObject->GetComponent<EnemyObstacleController>();
    EXPECT_FLOAT_EQ(hazard->damage, 20.0f);
    // Take bypasses the manager; going through it with a skill already taken is an upgrade, here
    // from 20 to 30.
    level.manager->SkillActive(*skill);
    EXPECT_EQ(skill->GetInfo1(), "Damage(30)");
    EXPECT_FLOAT_EQ(hazard->damage, 30.0f);

    // Placed after the upgrade and before any frame has run, so the hit can only deal 30.
    LowEnemy* enemy = level.Enemy(SawPlace);
    level.Run(2.6f);
    EXPECT_FLOAT_EQ(enemy->Health, 1000.0f - 30.0f) << "the upgraded damage is dealt";
}

TEST_F(SawSkillTest, TheSweepEndsWhenTheSkillIsSwitchedOff) {
    SawSkill* skill = level.AddSaw(SawPlace);
    level.Take(*skill);
    level.Run(0.5f);
    skill->Owner().SetActive(false);
    // Read with no frame in between, so the sweep must be stopped by the switching off itself.
    EXPECT_FALSE(skill->sawObject->GetComponent<SawController>()->SweepTween().IsActive());
    LowEnemy* enemy = level.Enemy(SawPlace);
    level.Run(3.0f);
    EXPECT_FLOAT_EQ(enemy->Health, 1000.0f);
}

} // namespace
} // namespace Kel::Bowline

/*
 * Follows a turret skill from being taken to its arrows hitting, on a simulated clock. Once per
 * wait the turret searches for the nearest enemy in range, turns towards it for a quarter second
 * and then shoots. The run lengths are chosen around that rhythm: with a wait of 1 s, 1.05 s stops
 * just after the first search, in the middle of the turn. From there the tests remove the target,
 * upgrade the skill, switch it off or destroy it, and count the damage and the shot sounds.
 */
#include "game/skills/TaretSkill.h"

#include "FieldSkillLevel.h"

#include "engine/scene/SceneObject.h"
#include "game/skills/TaretController.h"

#include <gtest/gtest.h>

namespace Kel::Bowline {
namespace {

// Away from the origin, so that distances measured from the origin and from the turret differ.
// Enemy positions are given relative to it.
constexpr engine::Vector3 TurretPlace{0.0f, 0.0f, 5.0f};

class TaretSkillTest : public ::testing::Test {
protected:
    // Taken with the default wait of 1.2 s less a first step of 0.2: one search a second.
    TaretSkill* TakeTurret(float range = 5.0f) {
        TaretSkill* skill = level.AddTurret(TurretPlace, range, {0.2f});
        level.Take(*skill);
        return skill;
    }
    // Relies on enemies starting with 1000 health.
    float Lost(const LowEnemy& enemy) const { return 1000.0f - enemy.Health; }

    Testing::FieldSkillLevel level;
};

TEST_F(TaretSkillTest, PopsInAndShootsTheNearestEnemyInRangeOncePerWait) {
    // Both enemies are within the range of 5. The farther one is created first, so taking the
    // first enemy found would pick the wrong target.
    LowEnemy* far = level.Enemy(TurretPlace + engine::Vector3{4.0f, 0.0f, 0.0f});
    LowEnemy* near = level.Enemy(TurretPlace + engine::Vector3{0.0f, 0.0f, 2.0f});
    TaretSkill* skill = TakeTurret();
    TaretController* turret = skill->taretController.Get();
    turret->arrowDamage = 50.0f;
    EXPECT_TRUE(turret->Owner().ActiveInHierarchy());
    EXPECT_FLOAT_EQ(turret->shotWaitTime, 1.0f);
    level.Run(0.3f);
    EXPECT_EQ(turret->GetTransform().LocalScale(), engine::Vector3::One()) << "popped in";

    level.Run(0.75f); // the first search, one wait after the skill was taken
    EXPECT_TRUE(turret->TurnTween().IsActive());
    EXPECT_EQ(level.Played("turret_shot"), 0u) << "turning first";
    // Now at 1.75 s: the turn that began at 1.0 s is over and the arrow has landed, while the
    // second search at 2.0 s is still to come. Exactly one shot can be counted here.
    level.Run(0.7f);
    EXPECT_FLOAT_EQ(Lost(*near), 50.0f);
    EXPECT_FLOAT_EQ(Lost(*far), 0.0f);
    EXPECT_EQ(level.Played("turret_shot"), 1u);
    const engine::Vector3 facing = turret->taretParent->Rotation() * engine::Vector3::Forward();
    EXPECT_NEAR(facing.z, 1.0f, 0.01f) << "turned to the enemy ahead";

    // Up to 2.75 s, which takes in the second search at 2.0 s and its shot but not the third
    // search.
    level.Run(1.0f);
    EXPECT_FLOAT_EQ(Lost(*near), 100.0f) << "the next shot, one second later";
}

TEST_F(TaretSkillTest, WithNoEnemyInRangeItNeitherTurnsNorShoots) {
    LowEnemy* outside = level.Enemy(TurretPlace + engine::Vector3{0.0f, 0.0f, 6.0f});
    TaretSkill* skill = TakeTurret();
    level.Run(1.05f);
    EXPECT_FALSE(skill->taretController->TurnTween().IsActive());
    // Covers three more searches, at 2, 3 and 4 s.
    level.Run(3.0f);
    EXPECT_FLOAT_EQ(Lost(*outside), 0.0f);
    EXPECT_EQ(level.Played("turret_shot"), 0u);
}

// The shot leaves a quarter second after the target was chosen; by then it may be gone.
struct GoneCase {
    // Becomes the suffix of the test name, so it has to be unique and made of characters
    // GoogleTest accepts there.
    const char* name;
    bool pooled;       // returned to its pool rather than killed
    bool otherInRange; // another enemy is there to shoot
};

class TaretTargetGoneTest : public TaretSkillTest,
                            public ::testing::WithParamInterface<GoneCase> {};

TEST_P(TaretTargetGoneTest, ShootsTheNearestLiveEnemyOrNothing) {
    const GoneCase& gone = GetParam();
    LowEnemy* chosen = level.Enemy(TurretPlace + engine::Vector3{0.0f, 0.0f, 2.0f});
    LowEnemy* other = level.Enemy(TurretPlace + engine::Vector3{-3.5f, 0.0f, 0.0f});
    // 9 units away is beyond the range of 5. The enemy is moved before the turret is taken, so no
    // search sees it nearby.
    if (!gone.otherInRange)
        other->GetTransform().SetPosition(TurretPlace + engine::Vector3{0.0f, 0.0f, 9.0f});
    TaretSkill* skill = TakeTurret();
    skill->taretController->arrowDamage = 40.0f;
    level.Run(1.05f);
    ASSERT_TRUE(skill->taretController->TurnTween().IsActive());
    EXPECT_EQ(skill->taretController->nearEnemy, &chosen->GetTransform());
    // A pooled enemy is switched off with its health intact, so a check of health alone would
    // still count it as a target. The other branch deals 5000 damage to 1000 health.
    if (gone.pooled)
        chosen->Owner().SetActive(false);
    else
        chosen->Damage(5000.0f, engine::Vector3::Zero());
    // Ends at 1.75 s, before the next search, so a hit on the other enemy comes from the shot
    // already under way, redirected as it leaves.
    level.Run(0.7f);
    EXPECT_FLOAT_EQ(Lost(*other), gone.otherInRange ? 40.0f : 0.0f);
    EXPECT_EQ(level.Played("turret_shot"), gone.otherInRange ? 1u : 0u);
    EXPECT_TRUE(level.FlyingArrows().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, TaretTargetGoneTest,
                         ::testing::Values(GoneCase{"KilledWithAnotherInRange", false, true},
                                           GoneCase{"PooledWithAnotherInRange", true, true},
                                           GoneCase{"KilledAlone", false, false},
                                           GoneCase{"PooledAlone", true, false}),
                         [](const ::testing::TestParamInfo<GoneCase>& info) {
                             return std::string(info.param.name);
                         });

// The skill's own wait goes 1.2, 1.0, 0.6 and, with the list starting over, 0.4. The turret holds
// its copy between 0.5 and 5 s, so it stops at 0.5 while the card shows 0.4, and a direct request
// for 8 gives 5.
TEST_F(TaretSkillTest, UpgradesShortenTheWaitWithinItsClampWhileTheCardShowsTheWholeValue) {
    TaretSkill* skill = level.AddTurret(TurretPlace, 5.0f, {0.2f, 0.4f});
    skill->Info1 = "Shot every s";
    EXPECT_EQ(skill->GetInfo1(), "Shot every s(1.2)");
    EXPECT_EQ(skill->GetInfo1UpdateValue(), "-0.2");
    level.Take(*skill);
    level.manager->SkillActive(*skill); // taken already: a level
    EXPECT_FLOAT_EQ(skill->waitTime, 0.6f);
    EXPECT_FLOAT_EQ(skill->taretController->shotWaitTime, 0.6f) << "reaches the turret at once";
    level.manager->SkillActive(*skill);
    EXPECT_FLOAT_EQ(skill->taretController->shotWaitTime, 0.5f) << "never below 0.5 s";
    EXPECT_EQ(skill->GetInfo1(), "Shot every s(0.4)");
    skill->taretController->ResetAndUpdateTaret(8.0f);
    EXPECT_FLOAT_EQ(skill->taretController->shotWaitTime, 5.0f);
}

TEST_F(TaretSkillTest, AnUpgradeRestartsTheRhythm) {
    LowEnemy* enemy = level.Enemy(TurretPlace + engine::Vector3{0.0f, 0.0f, 2.0f});
    TaretSkill* skill = TakeTurret();
    skill->taretController->arrowDamage = 10.0f;
    level.Run(0.9f);
    // A zero step leaves the wait at 1 s, so the restart is the sole effect of the upgrade.
    skill->Update1Values = {0.0f};
    level.manager->SkillActive(*skill); // the next search comes a whole wait from now
    // At 1.7 s the old rhythm would have searched at 1.0 s and hit already. The restarted one
    // searches at 1.9 s, which the next run covers.
    level.Run(0.8f);
    EXPECT_FLOAT_EQ(Lost(*enemy), 0.0f);
    level.Run(1.0f);
    EXPECT_FLOAT_EQ(Lost(*enemy), 10.0f);
}

// A level that ends while the turret turns, or a turret switched off, shoots nothing later.
TEST_F(TaretSkillTest, ATurnCutShortByTheLevelsEndOrTheSkillSwitchedOffFiresNothing) {
    LowEnemy* enemy = level.Enemy(TurretPlace + engine::Vector3{0.0f, 0.0f, 2.0f});
    TaretSkill* skill = TakeTurret();
    level.Run(1.05f);
    ASSERT_TRUE(skill->taretController->TurnTween().IsActive());
    skill->Owner().SetActive(false);
    level.Run(3.0f);
    EXPECT_FLOAT_EQ(Lost(*enemy), 0.0f);
    EXPECT_EQ(level.Played("turret_shot"), 0u);

    skill->Owner().SetActive(true);
    // Restarts the rhythm with a wait of 1 s, so that 1.05 s again ends in the middle of a turn.
    skill->taretController->ResetAndUpdateTaret(1.0f);
    level.Run(1.05f);
    ASSERT_TRUE(skill->taretController->TurnTween().IsActive());
    // Destroys the turret during its turn; the skill pointer must not be used after this line.
    engine::DestroyNow(&skill->Owner());
    level.Run(3.0f);
    EXPECT_FLOAT_EQ(Lost(*enemy), 0.0f);
    EXPECT_TRUE(level.FlyingArrows().empty());
}

} // namespace
} // namespace Kel::Bowline

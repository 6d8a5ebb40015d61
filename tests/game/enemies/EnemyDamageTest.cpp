/*
 * Drives real enemies in a small level built in code and checks how they lose health, shed pieces,
 * burn, hold stuck arrows and die. A test puts an enemy in place, usually with Standing, then hits
 * it through Damage, ArrowContact or ContinuousDamageAction. It then reads the enemy's fields, the
 * listener's kill count or the sounds on the recording device. Time moves only when the level is
 * stepped, in frames of 0.02 s by default, so the timing checks sit just before and just after the
 * expected moment.
 */
#include "game/enemies/EnemyBase.h"

#include "EnemyLevel.h"
#include "engine/physics/Collider.h"

#include <gtest/gtest.h>

#include <vector>

namespace Kel::Bowline {
namespace {

using Testing::EnemyLevel;

// A zero vector as the source of a hit means that it has no source point, so a kill with it leaves
// the body where it stands.
constexpr engine::Vector3 NoSource{0.0f, 0.0f, 0.0f};

/// Notes, at the moment the death animation starts, what had already happened.
class WatchedEnemy : public LowEnemy {
public:
    struct Seen {
        bool live;
        bool colliderEnabled;
        bool gray;
        std::int32_t counted;
    };
    // Gets one entry per start of the animation, so its size also tells how often the enemy died.
    std::vector<Seen> seen;
    // Must be set before the enemy can die, because DeadAnimation reads through it without a null
    // check.
    EnemyDeadListener* listener = nullptr;

    void DeadAnimation() override {
        // Recorded ahead of the base call, so nothing the base animation changes can slip into the
        // entry.
        seen.push_back({Live, myCollider->Enabled(),
                        targetMeshRenderers[0]->GetMaterial() == grayMaterial,
                        listener->deadCounter});
        LowEnemy::DeadAnimation();
    }
};

class EnemyDamageTest : public ::testing::Test {
protected:
    // The walk target keeps the enemy's own x and lies on the attack line at z 4, so the default
    // start at z 10 gives a straight walk of 6 units.
    LowEnemy* Standing(engine::Vector3 position = {0.0f, 0.0f, 10.0f}) {
        LowEnemy* enemy = level.AddEnemy(position);
        enemy->SpawnAndMove(position, {position.x, 0.0f, EnemyLevel::AttackLineZ}, {});
        level.Run(0.5f); // appeared, not yet walking
        return enemy;
    }
    // A piece counts as detached when it is both driven by physics and without a parent. The
    // result follows the order of ExplosionObjects, so it can be compared with an expected list.
    static std::vector<bool> Detached(const EnemyBase& enemy) {
        std::vector<bool> detached;
        for (const auto& piece : enemy.ExplosionObjects)
            detached.push_back(!piece->IsKinematic() && piece->GetTransform().Parent() == nullptr);
        return detached;
    }

    EnemyLevel level;
};

TEST_F(EnemyDamageTest, EachHitCostsItsDamagePlusTheBonusAndPlaysTheHitSound) {
    LowEnemy* enemy = Standing();
    enemy->appendDamage = 5.0f;
    enemy->Damage(10.0f, NoSource);
    // 100 - (10 + 5) = 85.
    EXPECT_FLOAT_EQ(enemy->Health, 85.0f);
    EXPECT_EQ(level.SoundCount("ShotEnemy"), 1u);
}

// The run bonus shrinks with many archers and can fall below zero: a hit then does less, but
// never heals.
TEST_F(EnemyDamageTest, AHitWhoseBonusOutweighsItsDamageDoesNothingRatherThanHeal) {
    LowEnemy* enemy = Standing();
    enemy->appendDamage = -1.5f;
    // 1 - 1.5 = -0.5, which has to count as no damage. The next hit, -30 - 1.5 = -31.5, is the
    // same case with negative base damage, and 11.5 - 1.5 = 10 takes health to 90.
    enemy->Damage(1.0f, NoSource);
    EXPECT_FLOAT_EQ(enemy->Health, 100.0f);
    enemy->Damage(-30.0f, NoSource);
    EXPECT_FLOAT_EQ(enemy->Health, 100.0f);
    enemy->Damage(11.5f, NoSource);
    EXPECT_FLOAT_EQ(enemy->Health, 90.0f) << "the bonus still takes its share of a real hit";
    EXPECT_EQ(level.SoundCount("ShotEnemy"), 3u) << "every hit is still heard";
}

TEST_F(EnemyDamageTest, HealthReachingExactlyZeroKillsAndPays) {
    LowEnemy* enemy = Standing();
    enemy->Exp = 3.0f;
    enemy->Damage(99.0f, NoSource);
    // One point of health is left here, so the next hit lands on exactly zero and tests the
    // boundary itself.
    EXPECT_TRUE(enemy->Live);
    enemy->Damage(1.0f, NoSource);
    EXPECT_FALSE(enemy->Live);
    EXPECT_EQ(level.listener->deadCounter, 1);
    EXPECT_FLOAT_EQ(level.experience->currentExp, 3.0f);
    // The dead take no more harm and make no more sound.
    enemy->Damage(50.0f, NoSource);
    EXPECT_FLOAT_EQ(enemy->Health, 0.0f);
    EXPECT_EQ(level.SoundCount("ShotEnemy"), 2u);
    EXPECT_EQ(level.listener->deadCounter, 1);
}

TEST_F(EnemyDamageTest, AHitDuringASquashDamagesButDoesNotRestartIt) {
    LowEnemy* enemy = Standing();
    enemy->Damage(1.0f, NoSource);
    // Keeps the handle of the first squash, so a tween started by the second hit would compare
    // unequal.
    const engine::Tween squash = enemy->scaleTween;
    ASSERT_TRUE(squash.IsActive());
    level.Run(0.04f);
    enemy->Damage(1.0f, NoSource);
    EXPECT_FLOAT_EQ(enemy->Health, 98.0f);
    EXPECT_EQ(enemy->scaleTween, squash);
    // 0.14 s after the first hit: past the lowest point, but not yet back at full size.
    level.Run(0.1f); // down to 0.8 over 0.1 s, then back up
    EXPECT_LT(enemy->MeshParent->LocalScale().x, 1.0f);
    level.Run(0.12f);
    EXPECT_NEAR(enemy->MeshParent->LocalScale().x, 1.0f, 1e-4f);
}

TEST_F(EnemyDamageTest, OnePieceFliesOffEachTimeHealthFallsBelowTheNextThreshold) {
    struct Hit {
        float damage;
        // The expected state of all three pieces after the hit, not just the change it made.
        std::vector<bool> detached;
    };
    // StartHealth 100, ExplosionPercent 0.3: thresholds at 70, 40 and 10.
    const std::vector<Hit> hits = {
        {31.0f, {true, false, false}}, // 69
        {4.0f, {true, false, false}},  // 65: still above 40
        {64.0f, {true, true, false}},  // 1: one piece per hit, though past 40 and 10
        {0.0f, {true, true, true}},    // still below 10: the next hit detaches the next piece
    };
    // One enemy takes the hits in order, so both health and lost pieces carry over from row to
    // row.
    LowEnemy* enemy = Standing();
    for (std::size_t i = 0; i < hits.size(); ++i) {
        SCOPED_TRACE(i);
        enemy->Damage(hits[i].damage, NoSource);
        EXPECT_EQ(Detached(*enemy), hits[i].detached);
    }
    // No frame has run since the hits, so this is still the launch velocity, untouched by the
    // simulation.
    const engine::Vector3 flying = enemy->ExplosionObjects[0]->Velocity();
    EXPECT_FLOAT_EQ(flying.y, 2.0f);
    EXPECT_FLOAT_EQ(flying.z, -5.0f);
    // The sideways speed may differ from run to run, so each of the four whole values from -2 to 1
    // is accepted.
    EXPECT_TRUE(flying.x == -2.0f || flying.x == -1.0f || flying.x == 0.0f || flying.x == 1.0f);
}

TEST_F(EnemyDamageTest, BurnsOncePerLifeOneTickPerPeriod) {
    LowEnemy* enemy = Standing();
    enemy->appendDamage = 1.0f;
    enemy->ContinuousDamageAction(5.0f, 1.0f, 5, Managers::Pool::PoolID::FireExplosion);
    ASSERT_TRUE(enemy->continuousFx);
    EXPECT_EQ(enemy->continuousFx->GetTransform().Parent(), enemy->MeshParent.Get());
    // Ends just short of the first tick at 1 s, which shows that the burn does no damage when it
    // starts.
    level.Run(0.98f);
    EXPECT_FLOAT_EQ(enemy->Health, 100.0f);
    for (int tick = 1; tick <= 5; ++tick) {
        SCOPED_TRACE(tick);
        level.Run(1.0f);
        // Each tick costs 5 plus the bonus of 1, so health goes from 94 after the first tick to 70
        // after the fifth.
        EXPECT_FLOAT_EQ(enemy->Health, 100.0f - 6.0f * static_cast<float>(tick));
        // A second fire arrow neither restarts nor extends the burn.
        enemy->ContinuousDamageAction(50.0f, 0.1f, 50, Managers::Pool::PoolID::FireExplosion);
    }
    // Time for further ticks, had the burn gone on past its five or had one of the later requests
    // been taken up.
    level.Run(3.0f);
    EXPECT_FLOAT_EQ(enemy->Health, 70.0f);
    EXPECT_EQ(level.SoundCount("ShotEnemy"), 5u);
}

TEST_F(EnemyDamageTest, DeathStopsTheBurn) {
    LowEnemy* enemy = Standing();
    enemy->ContinuousDamageAction(5.0f, 1.0f, 5, Managers::Pool::PoolID::FireExplosion);
    level.Run(1.02f);
    // One tick has passed by 1.02 s, leaving 95, so this hit brings health to exactly zero.
    enemy->Damage(95.0f, NoSource);
    ASSERT_FALSE(enemy->Live);
    EXPECT_FALSE(enemy->continuousDamageIDisposable.IsActive());
    // A burn request on the dead is ignored.
    enemy->continuousStart = false;
    // The flag was cleared just before, so finding it still false shows that the call did not
    // start a burn.
    enemy->ContinuousDamageAction(5.0f, 1.0f, 5, Managers::Pool::PoolID::FireExplosion);
    EXPECT_FALSE(enemy->continuousStart);
}

TEST_F(EnemyDamageTest, AtMostEightArrowsStayStuckTheOldestLetGoFirst) {
    LowEnemy* enemy = Standing();
    // Nine hits of 10 take 90 in all, so this much health keeps death out of the test.
    enemy->StartHealth = enemy->Health = 10000.0f;
    std::vector<engine::Transform*> arrows;
    for (int i = 0; i < 9; ++i) {
        // The arrow starts 1.5 units along z from the arrow parent. Losing a third of that leaves
        // the 1.0 checked at the end.
        engine::Transform& arrow = level.AddArrow(enemy->ArrowTargetParent->Position() +
                                                  engine::Vector3{0.0f, 0.0f, 1.5f});
        arrows.push_back(&arrow);
        enemy->ArrowContact(arrow, 10.0f);
        EXPECT_LE(enemy->Arrows.size(), EnemyBase::MaxStuckArrows);
    }
    EXPECT_FLOAT_EQ(enemy->Health, 10000.0f - 90.0f);
    ASSERT_EQ(enemy->Arrows.size(), 8u);
    EXPECT_EQ(enemy->Arrows.front(), arrows[1]);
    // The arrow pushed out by the ninth is switched off as well as unparented, unlike arrows freed
    // when the body goes back to the pool.
    EXPECT_FALSE(arrows[0]->Owner().ActiveInHierarchy());
    EXPECT_EQ(arrows[0]->Parent(), nullptr);
    for (std::size_t i = 1; i < arrows.size(); ++i) {
        EXPECT_EQ(arrows[i]->Parent(), enemy->ArrowTargetParent.Get());
        // Pulled a third of the way into the body.
        EXPECT_NEAR(arrows[i]->LocalPosition().z, 1.0f, 1e-4f);
    }
}

TEST_F(EnemyDamageTest, DeathCountsTheKillBeforeItsAnimationAndHappensOnce) {
    auto* enemy = level.AddEnemy<WatchedEnemy>({0.0f, 0.0f, 10.0f});
    enemy->listener = level.listener;
    // Does by hand what Standing does, since that helper creates a plain LowEnemy and not the
    // watching one.
    enemy->SpawnAndMove({0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 4.0f}, {});
    level.Run(0.5f);
    enemy->Damage(150.0f, NoSource);
    // A second death asked for directly, past the health check, must add neither an animation nor
    // a kill.
    enemy->Dead(NoSource, true);
    ASSERT_EQ(enemy->seen.size(), 1u);
    EXPECT_FALSE(enemy->seen[0].live);
    EXPECT_FALSE(enemy->seen[0].colliderEnabled);
    EXPECT_TRUE(enemy->seen[0].gray);
    EXPECT_EQ(enemy->seen[0].counted, 1);
    EXPECT_EQ(level.listener->deadCounter, 1);
    EXPECT_EQ(enemy->EnemyAnimator->CurrentClip(), "Die");
}

TEST_F(EnemyDamageTest, TheBodyShrinksAfterASecondAndGoesBackToThePoolAtOneAndAHalf) {
    LowEnemy* enemy = Standing();
    enemy->ArrowContact(level.AddArrow(enemy->GetTransform().Position()), 10.0f);
    // Taken now because the list is empty by the time the arrow itself is checked.
    engine::Transform* arrow = enemy->Arrows.front().Get();
    enemy->Damage(100.0f, NoSource);
    level.Run(0.98f);
    EXPECT_NEAR(enemy->MeshParent->LocalScale().x, 1.0f, 1e-4f);
    // 1.14 s after death. The next two steps reach 1.46 s, with the body still active, and 1.52 s,
    // with it gone.
    level.Run(0.16f);
    EXPECT_NEAR(enemy->MeshParent->LocalScale().x, 0.0f, 1e-4f);
    level.Run(0.32f);
    EXPECT_TRUE(enemy->Owner().ActiveInHierarchy());
    level.Run(0.06f);
    EXPECT_FALSE(enemy->Owner().ActiveInHierarchy());
    EXPECT_TRUE(enemy->Arrows.empty());
    EXPECT_EQ(arrow->Parent(), nullptr);
    EXPECT_TRUE(arrow->Owner().ActiveInHierarchy());
    // The piece thrown off at death is no longer a child of the body, so switching the body off
    // would not hide it.
    for (const auto& piece : enemy->ExplosionObjects)
        EXPECT_FALSE(piece->Owner().ActiveInHierarchy());
}

TEST_F(EnemyDamageTest, OnlyAKillWithASourcePointThrowsTheBodyFiveUnitsAway) {
    struct Case {
        const char* name;
        engine::Vector3 source;
        engine::Vector3 bodyEnd; // relative to the root
    };
    // The throw ignores height and points away from the source: from x 3 to an enemy at x 0 it
    // goes to -5 in x, despite the 7 units of height. A source right above gives no direction, so
    // the body stays.
    const Case cases[] = {
        {"arrow", NoSource, {0.0f, 0.0f, 0.0f}},
        {"area from +x", {3.0f, 7.0f, 10.0f}, {-5.0f, 0.0f, 0.0f}},
        {"area from behind", {0.0f, 0.0f, 14.0f}, {0.0f, 0.0f, -5.0f}},
        {"area right above", {0.0f, 2.0f, 10.0f}, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LowEnemy* enemy = Standing({0.0f, 0.0f, 10.0f});
        enemy->Damage(100.0f, c.source);
        ASSERT_FALSE(enemy->Live);
        // The death still tries the next piece.
        EXPECT_FALSE(enemy->ExplosionObjects[0]->IsKinematic());
        // Late enough for the throw to have ended, and well before the body leaves for the pool at
        // 1.5 s.
        level.Run(1.02f);
        const engine::Vector3 offset =
            enemy->MeshParent->Position() - enemy->GetTransform().Position();
        EXPECT_NEAR(offset.x, c.bodyEnd.x, 1e-3f);
        EXPECT_NEAR(offset.z, c.bodyEnd.z, 1e-3f);
        // Clears the body away before the next case puts its own enemy on the same spot.
        enemy->Owner().SetActive(false);
    }
}

} // namespace
} // namespace Kel::Bowline

/*
 * Takes enemies through their life in steps of simulated time: hidden, appearing, walking,
 * claiming an archer block, leaping onto it and being used a second time. The fixture owns an
 * EnemyLevel, and its helpers bring an enemy to its start or to the end of its walk; a test then
 * lets a little more time pass and reads the public state of the enemy, the blocks and the
 * counters. Times add up within a test, so changing one Run shifts the checks after it. Many
 * checks sit a few hundredths of a second on either side of an expected moment.
 */
#include "game/enemies/EnemyBase.h"

#include "EnemyLevel.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Runtime.h"
#include "game/ExpectNear.h"

#include <gtest/gtest.h>

#include <string>

namespace Kel::Bowline {
namespace {

using Testing::EnemyLevel;

// Thirty units behind SpawnPoint, so a position shows whether the enemy still waits where it was
// added or has been moved to its start.
constexpr engine::Vector3 PoolPosition{0.0f, 0.0f, 50.0f};
constexpr engine::Vector3 SpawnPoint{3.0f, 0.0f, 20.0f};
constexpr engine::Vector3 AttackPoint{3.0f, 0.0f, EnemyLevel::AttackLineZ};
// From SpawnAndMove to the first walking step: 0.1 s hidden and 1.85 s appearing.
constexpr float WalkStart = 1.95f;

using Kel::Testing::ExpectNear;

class EnemyMovementTest : public ::testing::Test {
protected:
    // Lets no time pass, so the first Run of a test counts from SpawnAndMove. Speed is set first,
    // so it is in place whenever the walk reads it.
    LowEnemy* Spawn(float speed = 4.0f) {
        LowEnemy* enemy = level.AddEnemy(PoolPosition);
        enemy->Speed = speed;
        enemy->SpawnAndMove(SpawnPoint, AttackPoint, {0.0f, 0.0f, 0.0f});
        return enemy;
    }
    /// Runs until the walk of `enemy` has ended at the attack line.
    void WalkToTheLine(const EnemyBase& enemy, float speed = 4.0f) {
        // `speed` must be the enemy's own, or the run ends too early or too late. The extra 0.06 s
        // covers the step in which the walk ends and stays well short of the landing, which comes
        // more than 0.6 s later.
        level.Run(WalkStart + (SpawnPoint.z - AttackPoint.z) / speed + 0.06f);
        // `immortal` turns true as the walk ends, which makes it the sign of arrival. A failed
        // ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(enemy.immortal);
    }
    // Reads the clip and not Live, because a block stops being live when it is claimed, while its
    // archer dies only at the landing.
    bool ArcherShowsDeath(std::size_t block) const {
        return level.archers.Block(block).ArcherAnimator->CurrentClip() == "Die";
    }

    EnemyLevel level;
};

TEST_F(EnemyMovementTest, StaysHiddenWhereThePoolPutItForATenthThenAppearsAtItsSpawnPoint) {
    LowEnemy* enemy = Spawn();
    level.Run(0.08f);
    ExpectNear(enemy->GetTransform().Position(), PoolPosition);
    ExpectNear(enemy->MeshParent->LocalScale(), engine::Vector3::Zero());
    EXPECT_TRUE(enemy->Live);

    // 0.12 s in total, just past the 0.1 s hidden: the enemy has moved and has begun to grow.
    level.Run(0.04f);
    ExpectNear(enemy->GetTransform().Position(), SpawnPoint);
    EXPECT_EQ(enemy->EnemyAnimator->CurrentClip(), "Spawn");
    EXPECT_LT(enemy->MeshParent->LocalScale().x, 1.0f);

    // 0.38 s in total; the scale-in began at 0.1 s and so ended at 0.35 s.
    level.Run(0.26f); // the 0.25 s scale-in has ended
    ExpectNear(enemy->MeshParent->LocalScale(), engine::Vector3::One());

    // Brings the total to 1.93 s, just before WalkStart; the 0.06 s after it lead to 1.99 s, just
    // past it.
    level.Run(WalkStart - 0.38f - 0.02f);
    ExpectNear(enemy->GetTransform().Position(), SpawnPoint);
    level.Run(0.06f);
    EXPECT_LT(enemy->GetTransform().Position().z, SpawnPoint.z);
    EXPECT_EQ(enemy->EnemyAnimator->CurrentClip(), "Run");
}

TEST_F(EnemyMovementTest, WalksSpeedTimesEachPhysicsStepStraightAlongItsLane) {
    // One step of 0.02 s covers 0.02, 0.05 and 0.16 units at these speeds.
    for (float speed : {1.0f, 2.5f, 8.0f}) {
        SCOPED_TRACE(speed);
        LowEnemy* enemy = Spawn(speed);
        enemy->runSpeed = 1.5f;
        level.Run(WalkStart + 0.1f);
        // runSpeed sets how fast the clip plays, apart from Speed, which moves the body: 1.5 is
        // expected at all three walking speeds.
        EXPECT_FLOAT_EQ(enemy->EnemyAnimator->Speed(), 1.5f);
        for (int step = 0; step < 5; ++step) {
            const engine::Vector3 before = enemy->GetTransform().Position();
            level.Step(0.02f);
            const engine::Vector3 after = enemy->GetTransform().Position();
            EXPECT_NEAR(before.z - after.z, speed * 0.02f, 1e-4f);
            EXPECT_FLOAT_EQ(after.x, SpawnPoint.x);
        }
        // Takes this enemy out of play, so it does not walk on to the line and claim a block while
        // the next speed is measured.
        enemy->Owner().SetActive(false);
    }
}

TEST_F(EnemyMovementTest, WalkTakesTheDistanceOverSpeedAndEndsOnTheAttackLine) {
    LowEnemy* enemy = Spawn(4.0f);
    const float walk = (SpawnPoint.z - AttackPoint.z) / 4.0f;
    // Stops 0.06 s before the expected end; the next run goes 0.04 s beyond it.
    level.Run(WalkStart + walk - 0.06f);
    EXPECT_FALSE(enemy->immortal);
    EXPECT_GT(enemy->GetTransform().Position().z, AttackPoint.z);
    level.Run(0.1f);
    EXPECT_TRUE(enemy->immortal);
    // The tolerance is wide because the leap may already have begun in the 0.04 s after the walk.
    EXPECT_NEAR(enemy->GetTransform().Position().z, AttackPoint.z, 0.5f);
}

TEST_F(EnemyMovementTest, StandsStillWhileTimeIsStopped) {
    LowEnemy* enemy = Spawn();
    level.Run(WalkStart + 0.5f);
    const engine::Vector3 held = enemy->GetTransform().Position();
    // Run goes on stepping at a time scale of 0, so the position would change here if the walk
    // used real time.
    engine::Runtime::Current().GetTime().SetTimeScale(0.0f);
    level.Run(1.0f);
    ExpectNear(enemy->GetTransform().Position(), held, 1e-6f);
    engine::Runtime::Current().GetTime().SetTimeScale(1.0f);
    level.Run(0.1f);
    EXPECT_LT(enemy->GetTransform().Position().z, held.z);
}

TEST_F(EnemyMovementTest, StopMoveFreezesTheWalkAndReturnMoveContinuesIt) {
    LowEnemy* enemy = Spawn(4.0f);
    level.Run(WalkStart + 1.0f);
    enemy->StopMove();
    const engine::Vector3 held = enemy->GetTransform().Position();
    level.Run(2.0f);
    ExpectNear(enemy->GetTransform().Position(), held, 1e-6f);
    enemy->ReturnMove();
    // A single step after two seconds of standing still must cover 4 x 0.02 = 0.08 units: the walk
    // makes up none of the time it was held.
    level.Step(0.02f);
    EXPECT_NEAR(held.z - enemy->GetTransform().Position().z, 4.0f * 0.02f, 1e-4f);
    // The same walk: it still ends on the line, two seconds later than it would have.
    level.Run((held.z - AttackPoint.z) / 4.0f + 0.04f);
    EXPECT_TRUE(enemy->immortal);
}

// Blocks 0, 1 and 2 start live, and the one with the highest index is taken. The kill has two
// stages: Live goes false at the claim, and the archer's death follows with the landing.
TEST_F(EnemyMovementTest, ClaimsTheNewestLiveBlockWhenTheWalkEndsAndKillsItOnLanding) {
    LowEnemy* enemy = Spawn();
    WalkToTheLine(*enemy);
    // Claimed at once, before the leap lands: the block is no longer live, its archer alive.
    EXPECT_FALSE(level.archers.Block(2).Live);
    EXPECT_TRUE(level.archers.Block(1).Live);
    EXPECT_FALSE(ArcherShowsDeath(2));
    // With its collider off, the leaping enemy can no longer be touched.
    EXPECT_FALSE(enemy->myCollider->Enabled());
    EXPECT_EQ(enemy->EnemyAnimator->CurrentClip(), "Attack");
    EXPECT_TRUE(enemy->Live);

    // Together with the 0.06 s in WalkToTheLine, this brackets the landing between 0.66 and 0.86 s
    // after the walk's end.
    level.Run(0.6f);
    EXPECT_TRUE(enemy->Live);
    EXPECT_FALSE(ArcherShowsDeath(2));
    level.Run(0.2f);
    EXPECT_TRUE(ArcherShowsDeath(2));
    EXPECT_FALSE(enemy->Live);
    ExpectNear(enemy->GetTransform().Position(), level.archers.Block(2).GetTransform().Position());
    // Counted towards the wave, but no experience for it.
    EXPECT_EQ(level.listener->deadCounter, 1);
    EXPECT_FLOAT_EQ(level.experience->currentExp, 0.0f);
    // Blocks 0 and 1 still stand, so the level goes on.
    EXPECT_EQ(level.archers.failCounter.fails, 0);
}

TEST_F(EnemyMovementTest, ClaimingTheLastLiveBlockFailsTheLevelBeforeTheLeapLands) {
    // Clearing the flags leaves block 2 as the only live one, so the claim itself takes the last.
    level.archers.Block(0).Live = false;
    level.archers.Block(1).Live = false;
    LowEnemy* enemy = Spawn();
    WalkToTheLine(*enemy);
    EXPECT_EQ(level.archers.failCounter.fails, 1);
    EXPECT_TRUE(enemy->Live);
}

// One otherDeadArcherCount with the state expected of blocks 1 and 0 after the landing. Block 2
// has no field, since it is the claimed one and dies in each case.
struct NeighbourCase {
    std::int32_t others;
    bool block1Live;
    bool block0Live;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NeighbourCase; without it a failure prints the raw bytes of the struct.
void PrintTo(const NeighbourCase& c, std::ostream* out) {
    *out << "otherDeadArcherCount " << c.others;
}

class EnemyNeighbourTest : public EnemyMovementTest,
                           public ::testing::WithParamInterface<NeighbourCase> {};

// Blocks 0, 1 and 2 stand 1.5 units apart: both neighbours of block 2 lie within 3.2 units.
TEST_P(EnemyNeighbourTest, LandingAlsoKillsUpToOtherDeadArcherCountNearbyBlocks) {
    const NeighbourCase& c = GetParam();
    LowEnemy* enemy = level.AddEnemy(PoolPosition);
    enemy->Speed = 4.0f;
    enemy->otherDeadArcherCount = c.others;
    enemy->SpawnAndMove(SpawnPoint, AttackPoint, {});
    WalkToTheLine(*enemy);
    // Neighbours are not claimed ahead as block 2 is: block 1 stays live until the landing.
    EXPECT_TRUE(level.archers.Block(1).Live);
    level.Run(0.8f);
    EXPECT_FALSE(enemy->Live);
    EXPECT_FALSE(level.archers.Block(2).Live);
    EXPECT_EQ(level.archers.Block(1).Live, c.block1Live);
    EXPECT_EQ(level.archers.Block(0).Live, c.block0Live);
}

// Block 1, 1.5 units away, goes before block 0 at 3.0 units, so a count of 1 spares block 0. A
// count of 5 finds just those two and ends like a count of 2. The counts differ, which keeps the
// generated names unique.
INSTANTIATE_TEST_SUITE_P(
    OtherDeadArcherCounts, EnemyNeighbourTest,
    ::testing::Values(NeighbourCase{0, true, true}, NeighbourCase{1, false, true},
                      NeighbourCase{2, false, false}, NeighbourCase{5, false, false}),
    [](const auto& info) { return "Others" + std::to_string(info.param.others); });

TEST_F(EnemyMovementTest, IgnoresEveryHarmWhileAttacking) {
    LowEnemy* enemy = Spawn();
    WalkToTheLine(*enemy);
    const std::size_t sounds = level.SoundCount("ShotEnemy");
    enemy->Damage(500.0f, {0.0f, 0.0f, 0.0f});
    enemy->ArrowContact(level.AddArrow(enemy->GetTransform().Position()), 500.0f);
    // Ticks of 50 at 0.1 s apart would empty 100 health within the 0.3 s run below if the burn
    // took hold.
    enemy->ContinuousDamageAction(50.0f, 0.1f, 5, Managers::Pool::PoolID::FireExplosion);
    level.areaStrikes->BombExplosionWithSpecificCall(enemy->GetTransform().Position(), 5.0f,
                                                     500.0f);
    level.Run(0.3f);
    EXPECT_FLOAT_EQ(enemy->Health, 100.0f);
    EXPECT_TRUE(enemy->Live);
    EXPECT_EQ(level.SoundCount("ShotEnemy"), sounds);
    level.Run(0.5f);
    // It dies of its own landing, not of the harm, which is why no experience is given.
    EXPECT_FALSE(enemy->Live);
    EXPECT_FLOAT_EQ(level.experience->currentExp, 0.0f);
}

// With nothing to claim there is no leap, and so no landing to end the enemy. It stays active in
// its attack clip and is not counted, so a wave waiting for this death would not get it.
TEST_F(EnemyMovementTest, FindingNoLiveBlockLeavesTheEnemyStrandedAtTheLine) {
    for (std::size_t i = 0; i < 3; ++i)
        level.archers.Block(i).Live = false;
    LowEnemy* enemy = Spawn();
    WalkToTheLine(*enemy);
    const engine::Vector3 held = enemy->GetTransform().Position();
    level.Run(5.0f);
    ExpectNear(enemy->GetTransform().Position(), held, 1e-6f);
    EXPECT_TRUE(enemy->Live);
    EXPECT_TRUE(enemy->Owner().ActiveInHierarchy());
    EXPECT_EQ(enemy->EnemyAnimator->CurrentClip(), "Attack");
    EXPECT_EQ(level.listener->deadCounter, 0);
}

TEST_F(EnemyMovementTest, AnEnemyKilledWhileAppearingNeverWalks) {
    LowEnemy* enemy = Spawn();
    level.Run(0.5f);
    enemy->Damage(100.0f, {0.0f, 0.0f, 0.0f});
    // 1.45 s lead to the moment the walk would have started, and 0.5 s more would show it moving.
    level.Run(1.45f + 0.5f);
    ExpectNear(enemy->GetTransform().Position(), SpawnPoint);
    EXPECT_FALSE(enemy->Owner().ActiveInHierarchy());
}

// Leaves as many traces as it can on one life (arrows, a burn, a violent death), then checks that
// the return and SpawnAndMove clear them. A new field that changes during a life belongs in these
// checks too.
TEST_F(EnemyMovementTest, AReusedEnemyIsAsNew) {
    LowEnemy* enemy = Spawn();
    level.Run(0.5f);
    for (int i = 0; i < 3; ++i)
        enemy->ArrowContact(level.AddArrow(enemy->GetTransform().Position()), 10.0f);
    enemy->ContinuousDamageAction(5.0f, 1.0f, 3, Managers::Pool::PoolID::FireExplosion);
    ASSERT_TRUE(enemy->continuousFx);
    // The raw pointer is kept because the enemy drops its own reference, and the effect must still
    // be checked afterwards.
    engine::SceneObject* fx = enemy->continuousFx.Get();
    enemy->Damage(100.0f, {1.0f, 0.0f, 20.0f});
    // Long enough after the death for the enemy to have switched itself off.
    level.Run(1.6f);
    ASSERT_FALSE(enemy->Owner().ActiveInHierarchy());
    EXPECT_TRUE(enemy->Arrows.empty());
    EXPECT_FALSE(fx->ActiveInHierarchy());

    enemy->Owner().SetActive(true); // as the pool hands it out again
    enemy->SpawnAndMove(SpawnPoint, AttackPoint, {});
    EXPECT_FLOAT_EQ(enemy->Health, enemy->StartHealth);
    EXPECT_TRUE(enemy->Live);
    EXPECT_FALSE(enemy->immortal);
    EXPECT_FALSE(enemy->continuousStart);
    EXPECT_FALSE(enemy->continuousFx);
    EXPECT_TRUE(enemy->Arrows.empty());
    EXPECT_TRUE(enemy->myCollider->Enabled());
    EXPECT_EQ(enemy->targetMeshRenderers[0]->GetMaterial(), level.living);
    EXPECT_EQ(enemy->explosionObjectCounter, 0);
    EXPECT_FLOAT_EQ(enemy->targetExplosionPercent, 0.7f);
    ExpectNear(enemy->MeshParent->LocalPosition(), engine::Vector3::Zero());
    // The death may move the pieces and hand them to physics; for the next life they must be
    // kinematic, active and children of MeshParent again.
    for (std::size_t i = 0; i < EnemyLevel::PieceCount; ++i) {
        const engine::Rigidbody& piece = *enemy->ExplosionObjects[i];
        EXPECT_TRUE(piece.IsKinematic());
        EXPECT_TRUE(piece.Owner().ActiveInHierarchy());
        EXPECT_EQ(piece.GetTransform().Parent(), enemy->MeshParent.Get());
    }
    // A burn may start again in the new life.
    enemy->ContinuousDamageAction(5.0f, 1.0f, 3, Managers::Pool::PoolID::FireExplosion);
    EXPECT_TRUE(enemy->continuousStart);
}

} // namespace
} // namespace Kel::Bowline

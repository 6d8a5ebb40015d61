/*
 * Checks when a bomb enemy blasts, whom the blast reaches and harms, and how the bomb is set up
 * again for another life. The tests place enemies in a level, kill a bomb directly or let it walk
 * to the archers, and then read health, kill counts and experience. A bomb subclass counts its
 * blasts and passes each on to the real one, so chains run as in play.
 */
#include "game/enemies/BombEnemy.h"

#include "EnemyLevel.h"
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

namespace Kel::Bowline {
namespace {

using Testing::EnemyLevel;

constexpr engine::Vector3 NoSource{0.0f, 0.0f, 0.0f};

/// Counts its own blasts.
class CountingBomb : public BombEnemy {
public:
    int blasts = 0;
    void DeadWithSkillAction() override {
        ++blasts;
        // Without this call the blast would only be counted, and no neighbour would be hit.
        BombEnemy::DeadWithSkillAction();
    }
};

class BombEnemyTest : public ::testing::Test {
protected:
    EnemyLevel level;
};

// Everything up to the bomb visibility checks is read before a frame runs, so the whole chain must
// finish inside Damage. The enemy at 7.5 is 5 units from the second bomb and 2.5 from the third,
// so its death shows that the third went off.
TEST_F(BombEnemyTest, BlastsChainThroughNeighboursWithinOneCallEachBombOnce) {
    // Bombs 2.5 units apart along x: each reaches only its neighbours.
    auto* first = level.AddEnemy<CountingBomb>({0.0f, 0.0f, 10.0f});
    auto* second = level.AddEnemy<CountingBomb>({2.5f, 0.0f, 10.0f});
    auto* third = level.AddEnemy<CountingBomb>({5.0f, 0.0f, 10.0f});
    LowEnemy* nearThird = level.AddEnemy({7.5f, 0.0f, 10.0f});
    LowEnemy* farAway = level.AddEnemy({20.0f, 0.0f, 10.0f});

    first->Damage(100.0f, NoSource);

    EXPECT_FALSE(first->Live);
    EXPECT_FALSE(second->Live);
    EXPECT_FALSE(third->Live);
    EXPECT_FALSE(nearThird->Live);
    EXPECT_TRUE(farAway->Live);
    EXPECT_FLOAT_EQ(farAway->Health, 100.0f);
    EXPECT_EQ(first->blasts, 1);
    EXPECT_EQ(second->blasts, 1);
    EXPECT_EQ(third->blasts, 1);
    EXPECT_EQ(level.listener->deadCounter, 4);
    EXPECT_FLOAT_EQ(level.experience->currentExp, 4.0f);
    for (BombEnemy* bomb : {first, second, third})
        EXPECT_FALSE(bomb->bombTransform->Owner().ActiveInHierarchy());

    // Killed by a blast: thrown away from it. The first died to an arrow and stays put.
    level.Run(1.02f);
    // Pushed 5 units along +x, away from the first bomb at x = 0 that killed it.
    EXPECT_NEAR(second->MeshParent->Position().x, 2.5f + 5.0f, 1e-3f);
    EXPECT_NEAR(first->MeshParent->Position().x, 0.0f, 1e-3f);
}

struct BlastCase {
    const char* name;
    float health;
    float bonus;
    bool dies;
};

void PrintTo(const BlastCase& c, std::ostream* out) {
    *out << c.name;
}

class BombBlastDamageTest : public BombEnemyTest,
                            public ::testing::WithParamInterface<BlastCase> {};

// The bonus is read from the victim: 205 health with a bonus of 5 is used up exactly, and reaching
// zero is death. With 201 and no bonus, 1 health is left and the second bomb does not go off.
TEST_P(BombBlastDamageTest, ABlastDeals200PlusTheVictimsBonus) {
    const BlastCase& c = GetParam();
    auto* first = level.AddEnemy<CountingBomb>({0.0f, 0.0f, 10.0f});
    auto* second = level.AddEnemy<CountingBomb>({2.5f, 0.0f, 10.0f}, c.health);
    second->appendDamage = c.bonus;
    first->Dead(NoSource, true);
    EXPECT_EQ(!second->Live, c.dies);
    EXPECT_EQ(second->blasts, c.dies ? 1 : 0);
    if (!c.dies) {
        EXPECT_FLOAT_EQ(second->Health, c.health - 200.0f - c.bonus);
    }
}

INSTANTIATE_TEST_SUITE_P(Victims, BombBlastDamageTest,
                         ::testing::Values(BlastCase{"exactly200", 200.0f, 0.0f, true},
                                           BlastCase{"above200", 201.0f, 0.0f, false},
                                           BlastCase{"bonusMakesUpTheRest", 205.0f, 5.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BombEnemyTest, ABombThatReachesTheArchersExplodesOnLanding) {
    auto* bomb = level.AddEnemy<CountingBomb>({3.0f, 0.0f, 50.0f});
    bomb->Speed = 8.0f;
    const engine::Vector3 victimTile = level.archers.Block(2).GetTransform().Position();
    // Stands 1.5 units from the tile with 150 health, less than the 200 of a blast, so one
    // explosion there is enough to kill it.
    LowEnemy* bystander = level.AddEnemy(victimTile + engine::Vector3{0.0f, 0.0f, 1.5f}, 150.0f);
    bomb->SpawnAndMove({3.0f, 0.0f, 20.0f}, {3.0f, 0.0f, EnemyLevel::AttackLineZ}, {});
    level.Run(1.95f + 2.0f + 0.06f);
    // Stops the test here if the bomb has not reached this stage, since the later checks would
    // then say nothing about landing.
    ASSERT_TRUE(bomb->immortal);
    EXPECT_EQ(bomb->blasts, 0);
    level.Run(0.8f);
    EXPECT_FALSE(bomb->Live);
    EXPECT_EQ(bomb->blasts, 1);
    EXPECT_FALSE(bystander->Live);
    // The bomb's own death pays nothing; the bystander's kill pays.
    EXPECT_FLOAT_EQ(level.experience->currentExp, 1.0f);
}

TEST_F(BombEnemyTest, EveryLifeStartsWithTheBombShownAndTheFuseBurning) {
    auto* bomb = level.AddEnemy<CountingBomb>({0.0f, 0.0f, 10.0f});
    bomb->SpawnAndMove({0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 4.0f}, {});
    EXPECT_TRUE(bomb->bombTransform->Owner().ActiveInHierarchy());
    EXPECT_TRUE(bomb->fireParticle->IsPlaying());
    bomb->Damage(100.0f, NoSource);
    EXPECT_FALSE(bomb->bombTransform->Owner().ActiveInHierarchy());
    level.Run(1.6f);
    // The second life has to begin from an inactive object, or the restart below would prove
    // nothing about reuse.
    ASSERT_FALSE(bomb->Owner().ActiveInHierarchy());

    // The same object is switched on again before SpawnAndMove, which has to bring back the bomb
    // and the fuse that the first death put away.
    bomb->Owner().SetActive(true);
    bomb->SpawnAndMove({0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 4.0f}, {});
    EXPECT_TRUE(bomb->bombTransform->Owner().ActiveInHierarchy());
    EXPECT_TRUE(bomb->fireParticle->IsPlaying());
    // Its reset replaces the pieces' one: the flown-off piece stays where it went.
    EXPECT_FALSE(bomb->ExplosionObjects[0]->Owner().ActiveInHierarchy());
    EXPECT_EQ(bomb->ExplosionObjects[0]->GetTransform().Parent(), nullptr);
}

} // namespace
} // namespace Kel::Bowline

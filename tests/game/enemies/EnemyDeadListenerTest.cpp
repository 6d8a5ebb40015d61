/*
 * Checks what an enemy's death does to the level: the wave bar and text, the next wave, the win,
 * and the experience and money paid. It also covers a hazard that hurts enemies touching it, and
 * the release of stuck arrows when an enemy returns to its pool. Most tests build an EnemiesLevel,
 * play it until the wanted enemies are in its spawns list, then kill them through the listener,
 * KillFrom or the hazard. A win comes 0.2 s after the last kill, so time has to run on before the
 * successes are counted.
 */
#include "EnemiesLevel.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/archery/ArcherAddController.h"
#include "game/enemies/EnemyObstacleController.h"

#include <gtest/gtest.h>

#include <limits>

namespace Kel::Bowline {
namespace {

using Testing::EnemiesLevel;
using Area = SpawnPointArea;

/// Two waves of 5 and 3 enemies, each wave one group on a five-position area.
EnemiesLevel FiveThenThree() {
    // The first wave's five enemies come as groups of 2 and 3 on the same area, so a count that
    // looked at one group alone would not reach 5.
    return EnemiesLevel({EnemiesLevel::Wave({EnemiesLevel::Group(Area::Back4, 2),
                                             EnemiesLevel::Group(Area::Back4, 3)}),
                         EnemiesLevel::Wave({EnemiesLevel::Group(Area::Back4, 3)})},
                        {EnemiesLevel::Area(Area::Back4, 5)});
}

/// One wave of `count` enemies in one group on a two-position area.
EnemiesLevel OneGroup(int count) {
    // The tests here ask for one or two enemies, which the two positions can hold.
    return EnemiesLevel({EnemiesLevel::Wave({EnemiesLevel::Group(Area::Mid2, count)})},
                        {EnemiesLevel::Area(Area::Mid2, 2)});
}

TEST(EnemyDeadListenerTest, CountsEachWavesEnemiesAndShowsTheFirstWave) {
    EnemiesLevel level = FiveThenThree();
    // A leftover fill, so that the zero checked below proves that starting the level resets the
    // bar.
    level.panel->WaveProgressImage->SetFillAmount(0.7f);
    level.Start();
    EXPECT_EQ(level.listener->waveTotalEnemyCount, (std::vector<std::int32_t>{5, 3}));
    EXPECT_EQ(level.WaveText(), "Wave 1");
    EXPECT_FLOAT_EQ(level.WaveFill(), 0.0f);
}

TEST(EnemyDeadListenerTest, TwoWavesFillTheBarThenMoveOnAndTheLastKillWinsOnceAFifthSecondLater) {
    EnemiesLevel level = FiveThenThree();
    level.StartAndPlay(2.5f);
    // Stops the test here if enemies are absent, since the loop below indexes the list.
    ASSERT_EQ(level.spawns.size(), 5u);

    for (int i = 0; i < 4; ++i) {
        // Reports the death straight to the listener without damaging the enemy. The last argument
        // says whether the kill is paid.
        level.listener->DeadEnemy(*level.spawns[i].enemy, {}, true);
        // Goes from 0.2 after the first kill to 0.8 after the fourth.
        EXPECT_FLOAT_EQ(level.WaveFill(), static_cast<float>(i + 1) / 5.0f);
        EXPECT_EQ(level.WaveText(), "Wave 1");
    }
    // The fifth kill would fill the bar, but the panel moves on at once to an empty bar for wave
    // 2, before any enemy of that wave is there.
    level.listener->DeadEnemy(*level.spawns[4].enemy, {}, true);
    EXPECT_EQ(level.WaveText(), "Wave 2");
    EXPECT_FLOAT_EQ(level.WaveFill(), 0.0f);
    EXPECT_EQ(level.spawner->waveCounter, 1);

    // The next wave comes a quarter second after the last kill of the previous one.
    level.Run(0.24f);
    EXPECT_EQ(level.spawns.size(), 5u);
    // 0.26 s after the kill, just past the quarter second.
    level.Run(0.02f);
    ASSERT_EQ(level.spawns.size(), 8u);

    // Kills the spawns from index 5 on, which are the three enemies of the second wave.
    level.KillFrom(5);
    EXPECT_EQ(level.WaveText(), "Wave 2") << "the text keeps the last wave's number";
    EXPECT_FLOAT_EQ(level.WaveFill(), 1.0f) << "and the bar stays full";
    // Stops just short of the 0.2 s delay. The next step reaches 0.21 s, when the win must have
    // come.
    level.Run(0.19f);
    EXPECT_EQ(level.successes.count, 0);
    level.Run(0.02f);
    EXPECT_EQ(level.successes.count, 1);
    // A long wait to show that neither a second win nor a third wave follows.
    level.Run(2.0f);
    EXPECT_EQ(level.successes.count, 1);
    EXPECT_EQ(level.spawns.size(), 8u);
}

struct AfterTheLastKillCase {
    const char* name;
    /// What happens to the spawner between the last kill and the win.
    void (*then)(EnemySpawnManager& spawner);
    int wins;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of raw bytes, so it has to stay beside the type.
void PrintTo(const AfterTheLastKillCase& c, std::ostream* out) {
    *out << c.name;
}

class EnemyDeadListenerWinTest : public ::testing::TestWithParam<AfterTheLastKillCase> {};

TEST_P(EnemyDeadListenerWinTest, TheLastKillWinsOnlyWhileTheSpawnerPlays) {
    EnemiesLevel level = OneGroup(1);
    level.StartAndPlay(0.3f);
    level.KillFrom(0);
    // Runs with no frame in between, so it falls inside the 0.2 s gap while the win is still
    // pending.
    GetParam().then(*level.spawner);
    level.Run(1.0f);
    EXPECT_EQ(level.successes.count, GetParam().wins);
}

// The cases cover a repeated wave completion, which must still give one win, and two changes that
// must stop the pending win: a spawner switched off and a level already lost.
INSTANTIATE_TEST_SUITE_P(
    AfterTheLastKill, EnemyDeadListenerWinTest,
    ::testing::Values(
        AfterTheLastKillCase{"ALateWaveCompletedAfterTheWinDoesNotWinTheLevelAgain",
                             [](EnemySpawnManager& spawner) { spawner.WaveCompleted(); }, 1},
        AfterTheLastKillCase{"DeactivatingTheSpawnerBeforeTheWinCancelsIt",
                             [](EnemySpawnManager& spawner) { spawner.Owner().SetActive(false); },
                             0},
        // The last enemy took the last archer and died in the attack: the level is lost.
        AfterTheLastKillCase{"ALevelLostMeanwhileIsNotWonAsWell",
                             [](EnemySpawnManager& spawner) {
                                 // This archer controller is here to carry the endGame flag, which
                                 // is set by hand. The win is held back once the controller can be
                                 // reached through GameClassesReferences.
                                 engine::SceneObject* object = engine::CreateObject(
                                     "Archers", &spawner.Owner().GetTransform());
                                 object->SetActive(false);
                                 auto* archers = object->AddComponent<ArcherAddController>();
                                 archers->endGame = true;
                                 GameClassesReferences::Instance->ArcherAddController = archers;
                             },
                             0}),
    [](const ::testing::TestParamInfo<AfterTheLastKillCase>& info) { return info.param.name; });

TEST(EnemyDeadListenerTest, ADeathOnAnArcherBlockCountsButPaysNoExperience) {
    EnemiesLevel level = OneGroup(2);
    level.StartAndPlay(0.3f);
    ASSERT_EQ(level.spawns.size(), 2u);
    // Different values show which death was paid: 3.5 is the right one alone, 7 the wrong one, and
    // 10.5 both.
    level.spawns[0].enemy->Exp = 3.5f;
    level.spawns[1].enemy->Exp = 7.0f;

    level.listener->DeadEnemy(*level.spawns[0].enemy, {}, true);
    level.listener->DeadEnemy(*level.spawns[1].enemy, {}, false);

    EXPECT_FLOAT_EQ(level.experience->currentExp, 3.5f);
    EXPECT_EQ(level.listener->paidKillCount, 1) << "only the paid death is a kill";
    EXPECT_EQ(level.spawner->waveCounter, 1) << "the unpaid death still clears the wave";
    // Past the 0.2 s delay, so the unpaid last death has had time to win the level.
    level.Run(0.25f);
    EXPECT_EQ(level.successes.count, 1);
}

struct PayCase {
    const char* name;
    float storedIncome;
    std::int32_t moneyValue;
    bool paid;
    // The expected number: the stored income cut to a whole number plus moneyValue, or 0 for an
    // unpaid death.
    std::size_t pickups;
};

void PrintTo(const PayCase& c, std::ostream* out) {
    *out << c.name;
}

class EnemyDeadListenerPayTest : public ::testing::TestWithParam<PayCase> {};

TEST_P(EnemyDeadListenerPayTest, APaidKillThrowsTheIncomeBonusPlusTheEnemysMoney) {
    const PayCase& param = GetParam();
    // Two enemies, so killing one leaves the wave open and no win or new wave gets in the way.
    EnemiesLevel level = OneGroup(2);
    level.harness.runtime.Preferences().SetFloat("IncomeAppendValue", param.storedIncome);
    // The steps are written out here so that the stored bonus is read after the level starts and
    // before play begins. The preference has to be written before that read.
    level.Start();
    level.listener->IncomeAppendValueUpdate();
    level.Touch();
    level.Run(0.3f);
    ASSERT_EQ(level.spawns.size(), 2u);
    level.spawns[0].enemy->MoneyValue = param.moneyValue;

    engine::LogCapture quiet; // no money manager takes the reward in this level
    level.listener->DeadEnemy(*level.spawns[0].enemy, {1.0f, 0.0f, 20.0f}, param.paid);
    level.Run(0.5f);
    EXPECT_EQ(level.money->PickupsInFlight(), param.pickups);
    // The enemy's Exp is left as the level made it, which pays 1 for a kill.
    EXPECT_FLOAT_EQ(level.experience->currentExp, param.paid ? 1.0f : 0.0f);
}

// Income 1.9 counts as 1, so with money 1 two pickups fly; 2.9 counts as 2 and gives three. The
// last case has the same bonus but is unpaid, so none fly.
INSTANTIATE_TEST_SUITE_P(Kills, EnemyDeadListenerPayTest,
                         ::testing::Values(PayCase{"NoBonus", 0.0f, 1, true, 1},
                                           PayCase{"BonusOnePointNine", 1.9f, 1, true, 2},
                                           PayCase{"BonusTwoPointNine", 2.9f, 1, true, 3},
                                           PayCase{"DiedOnAnArcherBlock", 2.9f, 1, false, 0}),
                         [](const ::testing::TestParamInfo<PayCase>& info) {
                             // GoogleTest makes this part of the test's name, so the case names
                             // must be unique and made of plain letters and digits.
                             return info.param.name;
                         });

struct IncomeCase {
    const char* name;
    float stored;
    // False leaves the preference unwritten, and the stored value is then ignored.
    bool store;
    std::int32_t expected;
};

void PrintTo(const IncomeCase& c, std::ostream* out) {
    *out << c.name;
}

class IncomeAppendValueTest : public ::testing::TestWithParam<IncomeCase> {};

TEST_P(IncomeAppendValueTest, ReadsTheStoredIncomeBonusTruncated) {
    EnemiesLevel level({}, {});
    if (GetParam().store)
        level.harness.runtime.Preferences().SetFloat("IncomeAppendValue", GetParam().stored);
    // A value that no case expects, so a result of 0 proves that the field was really written.
    level.listener->incomeAppendValue = 99;
    level.listener->IncomeAppendValueUpdate();
    EXPECT_EQ(level.listener->incomeAppendValue, GetParam().expected);
}

// Fractions are cut toward zero, so 2.9 gives 2 and -1.7 gives -1. Not-a-number gives 0, and a
// huge value stops at half the largest 32-bit integer, which leaves room to add an enemy's money
// without overflow.
INSTANTIATE_TEST_SUITE_P(
    Stored, IncomeAppendValueTest,
    ::testing::Values(
        IncomeCase{"Absent", 0.0f, false, 0}, IncomeCase{"TwoPointNine", 2.9f, true, 2},
        IncomeCase{"NegativeTowardZero", -1.7f, true, -1},
        IncomeCase{"DamagedNotANumber", std::numeric_limits<float>::quiet_NaN(), true, 0},
        IncomeCase{"DamagedHuge", 1e30f, true, std::numeric_limits<std::int32_t>::max() / 2}),
    [](const ::testing::TestParamInfo<IncomeCase>& info) { return info.param.name; });

TEST(EnemyObstacleControllerTest, AnEnemyWalkingInTakesTheDamageAndTheEffectShowsAtItsCollider) {
    EnemiesLevel level = OneGroup(1);
    engine::SceneObject* hazardObject = engine::CreateObject("Hazard");
    hazardObject->GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    auto* hazard = hazardObject->AddComponent<EnemyObstacleController>();
    hazard->contactFx = Managers::Pool::PoolID::ArrowHit;
    level.StartAndPlay(0.3f);
    ASSERT_EQ(level.spawns.size(), 1u);
    EnemyBase& enemy = *level.spawns[0].enemy;
    // The hazard keeps its default damage, which takes 30 of this 100.
    enemy.Health = 100.0f;
    // Away from the hazard at (0, 0, 10), so the position check can tell an effect at the enemy's
    // collider from one at the hazard.
    enemy.GetTransform().SetPosition({2.0f, 0.0f, 11.0f});
    // Taken before the contact, so that one effect leaving the pool shows as a drop of one.
    const std::size_t idleEffects = level.pools->IdleCount(Managers::Pool::PoolID::ArrowHit);

    // Hands the contact over directly, so the test does not depend on a physics step finding the
    // overlap.
    hazard->DeliverTriggerContact(*enemy.myCollider);

    EXPECT_FLOAT_EQ(enemy.Health, 70.0f);
    EXPECT_EQ(level.pools->IdleCount(Managers::Pool::PoolID::ArrowHit), idleEffects - 1);
    const std::vector<engine::ParticleSystem*> effects =
        level.pools->poolParent->Owner().GetComponentsInChildren<engine::ParticleSystem>();
    ASSERT_EQ(effects.size(), 1u);
    const engine::Transform& effect = effects[0]->GetTransform();
    EXPECT_EQ(effect.Position(), enemy.myCollider->GetTransform().Position());
    // The angle is read back in the range from 0 to 360, so -90 shows as 270.
    EXPECT_NEAR(effect.Rotation().EulerAngles().x, 270.0f, 1e-3f) << "points up, -90 degrees";
}

TEST(EnemyObstacleControllerTest, AKillByTheHazardCountsTowardsTheWaveAndWinsTheLevel) {
    EnemiesLevel level = OneGroup(1);
    auto* hazard = engine::CreateObject("Hazard")->AddComponent<EnemyObstacleController>();
    // Must be enough to kill the level's enemy in one contact.
    hazard->damage = 150.0f;
    level.StartAndPlay(0.3f);
    ASSERT_EQ(level.spawns.size(), 1u);
    level.spawns[0].enemy->Exp = 2.0f;

    hazard->DeliverTriggerContact(*level.spawns[0].enemy->myCollider);

    EXPECT_FALSE(level.spawns[0].enemy->Live);
    EXPECT_FLOAT_EQ(level.experience->currentExp, 2.0f);
    // The single wave is also the last one, so the bar stays full instead of emptying for a next
    // wave.
    EXPECT_FLOAT_EQ(level.WaveFill(), 1.0f);
    level.Run(0.21f);
    EXPECT_EQ(level.successes.count, 1);
}

TEST(EnemyObstacleControllerTest, CollidersWithAnotherTagAreIgnored) {
    EnemiesLevel level({}, {});
    auto* hazard = engine::CreateObject("Hazard")->AddComponent<EnemyObstacleController>();
    engine::SceneObject* crate = engine::CreateObject("Crate");
    // The tag is what sets this collider apart, as the contact is delivered in the same way as for
    // an enemy.
    crate->SetTag("Untagged");
    auto* collider = crate->AddComponent<engine::BoxCollider>();
    level.Start();
    // Taking an effect from this pool would lower its idle count, so an equal count afterwards
    // shows that none was taken.
    const std::size_t idle = level.pools->IdleCount(Managers::Pool::PoolID::Currency);
    hazard->DeliverTriggerContact(*collider);
    EXPECT_EQ(level.pools->IdleCount(Managers::Pool::PoolID::Currency), idle);
}

TEST(SpecialGoToPoolTest, AnEnemyGoingBackToItsPoolLetsGoOfItsStuckArrows) {
    EnemiesLevel level = OneGroup(1);
    level.StartAndPlay(0.3f);
    ASSERT_EQ(level.spawns.size(), 1u);
    EnemyBase& enemy = *level.spawns[0].enemy;
    // A stuck arrow is tied to the enemy twice, as a child in the scene and as an entry in Arrows,
    // and both ties have to be undone.
    engine::SceneObject* arrow = engine::CreateObject("Arrow", &enemy.GetTransform());
    enemy.Arrows.emplace_back(&arrow->GetTransform());

    enemy.Owner().SetActive(false);
    // Gives the release one frame to happen after the enemy is switched off, before the results
    // are read.
    level.Step(0.01f);

    EXPECT_EQ(arrow->Parent(), nullptr);
    EXPECT_TRUE(enemy.Arrows.empty());
    EXPECT_TRUE(enemy.Owner().GetComponent<Managers::Pool::PoolElement>()->IsIdle());
}

} // namespace
} // namespace Kel::Bowline

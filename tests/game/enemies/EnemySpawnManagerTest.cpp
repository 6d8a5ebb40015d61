/*
 * Checks when, where and with which numbers a level's enemies appear. EnemiesLevel is built from
 * waves of groups and from areas of spawn positions; after Start and the first touch, the tests
 * let time run and read the list of recorded spawns. GetSpawnPoint, which fills the areas from
 * markers in the scene, is called directly. The first touch starts the spawning, so Start has to
 * come before Touch.
 */
#include "EnemiesLevel.h"

#include <gtest/gtest.h>

namespace Kel::Bowline {
namespace {

using Testing::EnemiesLevel;
using Testing::SpawnRecord;
using Area = SpawnPointArea;

// The tolerance for spawn times, in seconds: an enemy can only appear on a step, so its time may
// lie a little past the exact moment.
constexpr double Frame = 0.01;

/// Game time from the first touch to the moment each group appeared.
std::vector<double> GroupTimes(const std::vector<SpawnRecord>& spawns, double touchedAt) {
    // Relies on the spawns being recorded in order of time. Enemies within 1e-9 s of the last time
    // kept count as the same group: spawns at 0.25, 0.25, 2.25, 3.75 and 3.75 s give 0.25, 2.25
    // and 3.75. No spawns give an empty list.
    std::vector<double> times;
    for (const SpawnRecord& spawn : spawns)
        if (times.empty() || spawn.gameTime - touchedAt > times.back() + 1e-9)
            times.push_back(spawn.gameTime - touchedAt);
    return times;
}

TEST(EnemySpawnManagerTest, GroupsComeAQuarterSecondAfterTheTouchThenAfterEachGroupsWait) {
    // The third argument of Group is the wait after that group, not before it. The groups
    // therefore come at 0.25 s, at 2.25 s after a wait of 2, and at 3.75 s after a wait of 1.5.
    EnemiesLevel level({EnemiesLevel::Wave({EnemiesLevel::Group(Area::Mid2, 2, 2.0f),
                                            EnemiesLevel::Group(Area::Back4, 1, 1.5f),
                                            EnemiesLevel::Group(Area::Mid2, 2, 9.0f)}),
                        EnemiesLevel::Wave({EnemiesLevel::Group(Area::Mid2, 1)})},
                       {EnemiesLevel::Area(Area::Mid2, 2), EnemiesLevel::Area(Area::Back4, 4)});
    level.Start();
    level.Touch();
    const double touchedAt = level.GameTime();
    level.Run(0.24f);
    EXPECT_TRUE(level.spawns.empty()) << "nothing before 0.25 s";
    level.Run(10.0f);

    // 2 + 1 + 2 enemies of the first wave; one from the second wave would make it six. It must be
    // an ASSERT, because the reads of `times` further down need the three groups.
    ASSERT_EQ(level.spawns.size(), 5u) << "the last group's wait is not used, no next wave";
    const std::vector<double> times = GroupTimes(level.spawns, touchedAt);
    ASSERT_EQ(times.size(), 3u) << "each group's enemies appear in one frame";
    EXPECT_NEAR(times[0], 0.25, Frame);
    EXPECT_NEAR(times[1] - times[0], 2.0, Frame);
    EXPECT_NEAR(times[2] - times[1], 1.5, Frame);
}

TEST(EnemySpawnManagerTest, TheWaitBetweenGroupsIsGameTimeAndHoldsWhileTimeIsStopped) {
    EnemiesLevel level({EnemiesLevel::Wave({EnemiesLevel::Group(Area::Mid2, 1, 2.0f),
                                            EnemiesLevel::Group(Area::Mid2, 1)})},
                       {EnemiesLevel::Area(Area::Mid2, 2)});
    // The first group comes at 0.25 s, so 1 s of its 2 s wait has passed when time stops.
    level.StartAndPlay(1.25f);
    ASSERT_EQ(level.spawns.size(), 1u);
    level.harness.runtime.GetTime().SetTimeScale(0.0f);
    level.Run(5.0f);
    EXPECT_EQ(level.spawns.size(), 1u) << "frozen time holds the wait";
    level.harness.runtime.GetTime().SetTimeScale(1.0f);
    // 1 s of the wait is left: after 0.98 s nothing has come, and after 1.02 s the second group is
    // there.
    level.Run(0.98f);
    EXPECT_EQ(level.spawns.size(), 1u);
    level.Run(0.04f);
    EXPECT_EQ(level.spawns.size(), 2u);
}

// `areas` is what the level offers, `listed` the number of enemies in the single group, and
// `expected` the positions in order of spawning. An empty `expected` means that nothing may spawn.
struct PlacementCase {
    const char* name;
    std::vector<SpawnPoint> areas;
    int listed;
    std::vector<engine::Vector3> expected;
};

// Makes GoogleTest print the case's name in place of its bytes; it is found through the namespace
// of PlacementCase.
void PrintTo(const PlacementCase& c, std::ostream* out) {
    *out << c.name;
}

class EnemySpawnPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(EnemySpawnPlacementTest, EnemiesTakeTheAreasPositionsInOrderAndWalkToTheAttackLine) {
    const PlacementCase& param = GetParam();
    EnemiesLevel level(
        {EnemiesLevel::Wave({EnemiesLevel::Group(Area::Mid5HorizontalMidPositionZ, param.listed,
                                                 2.0f, Managers::Pool::PoolID::EnemySwordLevel3)})},
        param.areas);
    // The group comes at 0.25 s, so 0.3 s is enough for it.
    level.StartAndPlay(0.3f);

    // Guards the loop, which indexes both lists by the same i. In the case that expects nothing,
    // this is the whole test.
    ASSERT_EQ(level.spawns.size(), param.expected.size());
    for (std::size_t i = 0; i < param.expected.size(); ++i) {
        const SpawnRecord& spawn = level.spawns[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(spawn.kind, Managers::Pool::PoolID::EnemySwordLevel3);
        EXPECT_EQ(spawn.spawnPoint, param.expected[i]);
        // Only x is taken from the spawn point: an enemy at (-4, 0.5, 30) walks to (-4, 0,
        // AttackLineZ), so its height of 0.5 is not kept.
        EXPECT_EQ(spawn.firstMove,
                  (engine::Vector3{param.expected[i].x, 0.0f, EnemiesLevel::AttackLineZ}))
            << "walks straight on its own x to the shared attack line";
        EXPECT_EQ(spawn.secondMove, EnemiesLevel::SecondMovePoint);
        EXPECT_NEAR(spawn.eulerAngles.y, 180.0f, 1e-3f) << "faces the archers";
    }
}

// Works on its own copy of the area and puts its points at the given z, which makes a second entry
// for the same area tell itself apart from the first.
SpawnPoint Shifted(SpawnPoint area, float z) {
    for (engine::Vector3& point : area.SpawnPoints)
        point.z = z;
    return area;
}

// The group asks for Mid5HorizontalMidPositionZ in each case. Four enemies for two positions give
// two spawns, not a second round through the positions. With entries for that area at z 30 and z
// 40, the enemies must stand at 30; the Back4 entry ahead of them shows that the area is matched
// and not the index. The names become test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Areas, EnemySpawnPlacementTest,
    ::testing::Values(
        PlacementCase{"FewerKindsThanPositions",
                      {EnemiesLevel::Area(Area::Mid5HorizontalMidPositionZ, 5)},
                      3,
                      {{-4.0f, 0.5f, 30.0f}, {-2.0f, 0.5f, 30.0f}, {0.0f, 0.5f, 30.0f}}},
        PlacementCase{"MoreKindsThanPositionsSkipsTheRest",
                      {EnemiesLevel::Area(Area::Mid5HorizontalMidPositionZ, 2)},
                      4,
                      {{-4.0f, 0.5f, 30.0f}, {-2.0f, 0.5f, 30.0f}}},
        PlacementCase{"TheFirstEntryOfAnAreaWins",
                      {EnemiesLevel::Area(Area::Back4, 4, 50.0f),
                       EnemiesLevel::Area(Area::Mid5HorizontalMidPositionZ, 5, 30.0f),
                       Shifted(EnemiesLevel::Area(Area::Mid5HorizontalMidPositionZ, 5), 40.0f)},
                      2,
                      {{-4.0f, 0.5f, 30.0f}, {-2.0f, 0.5f, 30.0f}}},
        PlacementCase{"AnAreaWithoutEntrySpawnsNothing",
                      {EnemiesLevel::Area(Area::Left3Triangle, 3)},
                      2,
                      {}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

// The pools serve every level: each spawn gives its enemy this level's numbers for its kind,
// and a kind the level does not list keeps what it had.
TEST(EnemySpawnManagerTest, EachEnemyGetsTheLevelsNumbersForItsKindAsItSpawns) {
    using Managers::Pool::PoolID;
    EnemiesLevel level(
        {EnemiesLevel::Wave({EnemiesLevel::Group(Area::Mid2, 2, 1.0f, PoolID::EnemyLevel2),
                             EnemiesLevel::Group(Area::Mid2, 1, 1.0f, PoolID::EnemyGiantLevel6)})},
        {EnemiesLevel::Area(Area::Mid2, 2)});
    // Each row holds a kind, then its health, walking speed and run clip speed. The EnemyLevel1
    // row matches no enemy here; its 10, 9 and 9 would show up if rows were applied without regard
    // to the kind.
    level.spawner->enemyStrengths = {{PoolID::EnemyLevel2, 250.0f, 2.5f, 1.4f},
                                     {PoolID::EnemyLevel1, 10.0f, 9.0f, 9.0f}};
    // The groups come at 0.25 and 1.25 s, so both are out by 1.5 s: spawns 0 and 1 are
    // EnemyLevel2, spawn 2 is the giant.
    level.StartAndPlay(1.5f);
    ASSERT_EQ(level.spawns.size(), 3u);
    for (std::size_t i = 0; i < 2; ++i) {
        const EnemyBase& enemy = *level.spawns[i].enemy;
        EXPECT_FLOAT_EQ(enemy.StartHealth, 250.0f);
        EXPECT_FLOAT_EQ(enemy.Speed, 2.5f);
        EXPECT_FLOAT_EQ(enemy.runSpeed, 1.4f);
    }
    // The test's templates keep a new enemy's numbers, 100 health at 1 unit a second.
    const EnemyBase& giant = *level.spawns[2].enemy;
    EXPECT_FLOAT_EQ(giant.StartHealth, 100.0f) << "not listed: its own numbers";
    EXPECT_FLOAT_EQ(giant.Speed, 1.0f);
}

TEST(EnemySpawnManagerTest, GetSpawnPointFillsTheEntriesFromTheActiveMarkersInOrder) {
    // Two empty entries for three marker groups, one of which is switched off below: GetSpawnPoint
    // fills existing entries and needs one for each active group.
    EnemiesLevel level({}, {SpawnPoint{}, SpawnPoint{}});
    engine::SceneObject* root = engine::CreateObject("Markers");
    // Builds one marker group, a SpawnParent with a child object per point, and returns it so that
    // the caller can switch it off.
    const auto group = [root](SpawnPointArea area, std::vector<engine::Vector3> points) {
        engine::SceneObject* object = engine::CreateObject("Group", &root->GetTransform());
        object->AddComponent<SpawnParent>()->TargetArea = area;
        for (engine::Vector3 point : points)
            engine::CreateObject("Point", &object->GetTransform())
                ->GetTransform()
                .SetPosition(point);
        return object;
    };
    group(Area::Right3Triangle, {{1, 0, 20}, {2, 0, 21}, {3, 0, 22}});
    // Sits between the two active groups, so skipping it must not leave a gap: Back4 has to land
    // in entry 1.
    group(Area::Mid2, {{0, 0, 9}, {1, 0, 9}})->SetActive(false);
    group(Area::Back4, {{5, 0, 40}});
    level.spawner->spawnPointTargetParent = &root->GetTransform();

    level.spawner->GetSpawnPoint();

    // Stops here if the inactive group was counted, before the entries are compared.
    ASSERT_EQ(level.spawner->spawnParents.size(), 2u);
    EXPECT_EQ(level.spawner->spawnPoints[0].SpawnPointArea, Area::Right3Triangle);
    EXPECT_EQ(level.spawner->spawnPoints[0].SpawnPoints,
              (std::vector<engine::Vector3>{{1, 0, 20}, {2, 0, 21}, {3, 0, 22}}));
    EXPECT_EQ(level.spawner->spawnPoints[1].SpawnPointArea, Area::Back4);
    EXPECT_EQ(level.spawner->spawnPoints[1].SpawnPoints,
              (std::vector<engine::Vector3>{{5, 0, 40}}));
}

TEST(EnemySpawnManagerTest, GetSpawnPointWithTooFewEntriesIsRefusedAndChangesNothing) {
    EnemiesLevel level({}, {EnemiesLevel::Area(Area::Mid2, 2)});
    engine::SceneObject* root = engine::CreateObject("Markers");
    // Two active groups against one entry. They have no points, so an entry overwritten in part
    // would lose its two positions.
    for (int i = 0; i < 2; ++i)
        engine::CreateObject("Group", &root->GetTransform())->AddComponent<SpawnParent>();
    level.spawner->spawnPointTargetParent = &root->GetTransform();
    // Must exist before the call, so that the error is logged while it listens.
    engine::LogCapture log;
    level.spawner->GetSpawnPoint();
    EXPECT_TRUE(log.HasErrors());
    EXPECT_EQ(level.spawner->spawnPoints[0].SpawnPointArea, Area::Mid2);
    EXPECT_EQ(level.spawner->spawnPoints[0].SpawnPoints.size(), 2u);
}

TEST(EnemySpawnManagerTest, ItsSubscriptionToTheFirstTouchEndsWithTheLevel) {
    EnemiesLevel level({EnemiesLevel::Wave({EnemiesLevel::Group(Area::Mid2, 1)})},
                       {EnemiesLevel::Area(Area::Mid2, 2)});
    level.Start();
    // Shows that Start did subscribe; otherwise the empty list at the end would prove nothing.
    EXPECT_EQ(level.harness.Bus().Callbacks(EventTypes::LevelStart2).size(), 1u);
    Managers::Events::EventRunner::LevelRestart();
    // Touching after the restart would start the spawning if the subscription were still there,
    // and 1 s is well past the usual 0.25 s.
    level.Touch();
    level.Run(1.0f);
    EXPECT_TRUE(level.spawns.empty());
}

// An empty list of waves must not pass for a list whose waves have been beaten.
TEST(EnemySpawnManagerTest, ALevelWithoutWavesSpawnsNothingAndIsNotWon) {
    EnemiesLevel level({}, {EnemiesLevel::Area(Area::Mid2, 2)});
    level.StartAndPlay(3.0f);
    EXPECT_TRUE(level.spawns.empty());
    EXPECT_EQ(level.successes.count, 0);
}

} // namespace
} // namespace Kel::Bowline

#include "ArcheryLevel.h"

#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace Kel::Bowline {
namespace {

using Testing::ArcheryLevel;
using Testing::StandInArrowSkill;
using Testing::StandInEnemy;

// A level with archers and enemies, and what each arrow of the last volley went for.
class Volley {
public:
    // Archers in every row, added out of volley order; each stands in its own lane x.
    std::vector<ArcherBlock*> AddArchers(int count) {
        static constexpr ArcherBlockArea Rows[] = {ArcherBlockArea::Front, ArcherBlockArea::Mid,
                                                   ArcherBlockArea::First, ArcherBlockArea::Back};
        std::vector<ArcherBlock*> added;
        for (int i = 0; i < count; ++i)
            added.push_back(level.AddArcher(Rows[i % 4], static_cast<float>(i) - 7.0f));
        return added;
    }

    // Enemies across the target box, in the order the query returns them.
    std::vector<StandInEnemy*> AddEnemies(int count) {
        std::vector<StandInEnemy*> added;
        for (int i = 0; i < count; ++i)
            added.push_back(level.AddEnemy(
                {static_cast<float>(i % 7) - 3.0f, 0.0f, 8.0f + 2.0f * static_cast<float>(i / 7)}));
        return added;
    }

    // The archers in volley order: Mid, Front, Back, First, each row in the order added.
    static std::vector<ArcherBlock*> InVolleyOrder(const std::vector<ArcherBlock*>& archers) {
        std::vector<ArcherBlock*> ordered;
        for (ArcherBlockArea row : {ArcherBlockArea::Mid, ArcherBlockArea::Front,
                                    ArcherBlockArea::Back, ArcherBlockArea::First})
            for (ArcherBlock* archer : archers)
                if (archer->ArcherBlockArea == row)
                    ordered.push_back(archer);
        return ordered;
    }

    // The enemy each archer's arrow homes on, read from the arrows just fired: a homing arrow
    // starts at its archer's shooting point and rides in its enemy's space.
    std::map<const ArcherBlock*, const StandInEnemy*>
    TargetsOf(const std::vector<ArcherBlock*>& archers) const {
        std::map<const ArcherBlock*, const StandInEnemy*> targets;
        for (ArrowController* arrow : level.FlyingArrows()) {
            const engine::Vector3 at = arrow->GetTransform().Position();
            for (const ArcherBlock* archer : archers)
                if (engine::Vector3::Distance(at, archer->ShotStartPosition->Position()) < 1e-3f) {
                    engine::Transform* parent = arrow->GetTransform().Parent();
                    targets[archer] =
                        parent ? parent->Owner().GetComponent<StandInEnemy>() : nullptr;
                }
        }
        return targets;
    }

    void Fire() {
        level.PressAndAim();
        level.Release();
    }

    ArcheryLevel level;
};

struct ShareCase {
    const char* name;
    int archers;
    int enemies;
    // For each archer in volley order, the index (in query order) of the enemy it homes on.
    std::vector<int> expected;
};

void PrintTo(const ShareCase& c, std::ostream* os) {
    *os << c.name;
}

class VolleyShareTest : public ::testing::TestWithParam<ShareCase> {};

TEST_P(VolleyShareTest, EnemiesInTheBoxAreSharedOutInVolleyOrder) {
    const ShareCase& c = GetParam();
    Volley volley;
    const std::vector<ArcherBlock*> archers = Volley::InVolleyOrder(volley.AddArchers(c.archers));
    const std::vector<StandInEnemy*> enemies = volley.AddEnemies(c.enemies);
    // One enemy outside the box is never a target.
    volley.level.AddEnemy({0.0f, 0.0f, 30.0f});

    volley.Fire();

    const auto targets = volley.TargetsOf(archers);
    ASSERT_EQ(volley.level.FlyingArrows().size(), archers.size()) << "one arrow per archer";
    ASSERT_EQ(targets.size(), archers.size());
    for (std::size_t i = 0; i < archers.size(); ++i)
        EXPECT_EQ(targets.at(archers[i]), enemies[static_cast<std::size_t>(c.expected[i])])
            << "archer " << i << " in volley order";
    EXPECT_TRUE(volley.level.shots->targetEnemyFind);
}

INSTANTIATE_TEST_SUITE_P(
    Volleys, VolleyShareTest,
    ::testing::Values(ShareCase{"SevenArchersThreeEnemies", 7, 3, {0, 1, 2, 0, 1, 2, 0}},
                      // Only the first twelve colliders the query returns can be targeted.
                      ShareCase{
                          "FourteenEnemies", 14, 14, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 1}},
                      ShareCase{"OneEnemyForEveryone", 3, 1, {0, 0, 0}}),
    [](const ::testing::TestParamInfo<ShareCase>& info) { return std::string(info.param.name); });

class VolleyTest : public ::testing::Test {
protected:
    Volley volley;
    ArcheryLevel& level = volley.level;
};

TEST_F(VolleyTest, AnEmptyBoxSendsEachArcherStraightDownItsLaneToTheMarkersDepth) {
    struct Lane {
        ArcherBlockArea row;
        float landingZ;
    };
    // Marker at z 10: Mid lands on it, Front one beyond, Back one short, First two beyond.
    const std::vector<Lane> lanes = {{ArcherBlockArea::Mid, 10.0f},
                                     {ArcherBlockArea::Front, 11.0f},
                                     {ArcherBlockArea::Back, 9.0f},
                                     {ArcherBlockArea::First, 12.0f}};
    std::vector<ArcherBlock*> archers;
    for (std::size_t i = 0; i < lanes.size(); ++i)
        archers.push_back(level.AddArcher(lanes[i].row, 2.0f + 3.0f * static_cast<float>(i)));
    level.AddEnemy({0.0f, 0.0f, 30.0f}); // beyond the box

    level.PressAndAim();
    level.marker->SetPosition({0.0f, 0.0f, 10.0f});
    level.Release();
    ASSERT_FALSE(level.shots->targetEnemyFind);
    ASSERT_EQ(level.FlyingArrows().size(), 4u);
    // The arrows hop for 1 s; a little after, each lies where it was sent.
    level.Run(1.1f, 0.02f);

    for (std::size_t i = 0; i < lanes.size(); ++i) {
        SCOPED_TRACE("lane " + std::to_string(i));
        const float x = archers[i]->ShotStartPosition->Position().x;
        bool landed = false;
        for (ArrowController* arrow : level.FlyingArrows()) {
            const engine::Vector3 at = arrow->GetTransform().Position();
            if (std::abs(at.x - x) < 1e-3f) {
                landed = true;
                EXPECT_NEAR(at.y, 0.0f, 1e-3f);
                EXPECT_NEAR(at.z, lanes[i].landingZ, 1e-3f);
            }
        }
        EXPECT_TRUE(landed);
    }
}

TEST_F(VolleyTest, TheTargetBoxIsTurnedWithItsTransform) {
    volley.AddArchers(1);
    // Turned a quarter round, the 12-wide, 10-deep box reaches 6 units along z but 5 along x;
    // unturned, the second enemy would be inside and the first outside.
    level.targetBox->SetRotation(engine::Quaternion::Euler({0.0f, 90.0f, 0.0f}));
    StandInEnemy* inside = level.AddEnemy({0.0f, 0.0f, 15.5f});
    level.AddEnemy({6.0f, 0.0f, 10.0f});

    volley.Fire();

    ASSERT_EQ(level.shots->enemyColliders.size(), 1u);
    EXPECT_EQ(level.shots->targetEnemyBases[0], inside);
    EXPECT_FALSE(level.shots->targetEnemyBases[1]);
}

TEST_F(VolleyTest, ADeadArcherLeavesItsRowAndARevivedOneRejoinsAtTheEnd) {
    ArcherBlock* first = level.AddArcher(ArcherBlockArea::Mid, -1.0f);
    ArcherBlock* second = level.AddArcher(ArcherBlockArea::Mid, 1.0f);
    ArcherBlock* front = level.AddArcher(ArcherBlockArea::Front, 3.0f);
    ASSERT_EQ(level.shots->midShotStartPositions.size(), 2u);
    ASSERT_EQ(level.shots->playerArcherAnimators.size(), 3u);

    level.shots->DeadArcher(*first);
    ASSERT_EQ(level.shots->midShotStartPositions.size(), 1u);
    EXPECT_FLOAT_EQ(level.shots->midShotStartPositions[0].x, 1.0f);
    EXPECT_EQ(level.shots->frontShotStartPositions.size(), 1u);
    EXPECT_EQ(level.shots->playerArcherAnimators.size(), 2u);

    level.shots->AddArcher(*first);
    ASSERT_EQ(level.shots->midShotStartPositions.size(), 2u);
    EXPECT_FLOAT_EQ(level.shots->midShotStartPositions[1].x, -1.0f);
    EXPECT_EQ(level.shots->playerArcherAnimators.back(), first->ArcherAnimator);
    (void)second;
    (void)front;
}

TEST_F(VolleyTest, TheChargedArrowSkillRidesOnTheVolleyAndIsReportedFired) {
    auto* skill = level.level->AddComponent<StandInArrowSkill>();
    skill->Ready = true;
    skill->SkillType = Skill::FireArrow;
    level.arrowSkills->AddArrowSkills(*skill);
    volley.AddArchers(2);

    level.PressAndAim();
    EXPECT_EQ(skill->called, 1);
    EXPECT_EQ(level.shots->targetArrowSkill, skill);
    level.Release();
    EXPECT_EQ(skill->fired, 1);
    for (ArrowController* arrow : level.FlyingArrows())
        EXPECT_EQ(arrow->skill, skill);

    // Not charged again: the next volley carries nothing.
    level.Run(1.5f);
    level.PressAndAim();
    EXPECT_EQ(skill->called, 1);
    EXPECT_FALSE(level.shots->targetArrowSkill);
    level.Release();
    EXPECT_EQ(skill->fired, 1);
}

TEST_F(VolleyTest, AVolleyWithoutArchersStillReportsItsSkillFired) {
    auto* skill = level.level->AddComponent<StandInArrowSkill>();
    skill->Ready = true;
    level.arrowSkills->AddArrowSkills(*skill);

    volley.Fire();

    EXPECT_TRUE(level.FlyingArrows().empty());
    EXPECT_EQ(skill->called, 1);
    EXPECT_EQ(skill->fired, 1);
}

} // namespace
} // namespace Kel::Bowline

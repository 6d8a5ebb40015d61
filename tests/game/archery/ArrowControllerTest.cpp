/*
 * Checks an arrow's life from the shot through landing or hitting an enemy to its return to the
 * pool. Each test takes an arrow from ArcheryWorld, fires it with one of the three shot methods,
 * advances simulated time in fixed frames and then looks at its position, parent, collider and
 * active state. The collider doubles as the landed flag: it goes off when the arrow stops and on
 * again when the arrow is reset. Tests that loop over a case table share one world between rounds,
 * so each round ends by switching its arrow off and destroying any enemy it made.
 */
#include "game/archery/ArrowController.h"

#include "ArcheryFixture.h"
#include "engine/physics/Collider.h"
#include "engine/render/TrailRenderer.h"
#include "game/ExpectNear.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kel::Bowline {
namespace {

using Managers::Pool::PoolID;
using Testing::ArcheryWorld;
using Testing::RecordingSkill;
using Testing::StandInEnemy;

using Kel::Testing::ExpectNear;

// True for an arrow stuck in an enemy as well as for one that reached its aim point. Deactivation
// enables the collider again, so ask before the arrow is switched off.
bool Landed(const ArrowController& arrow) {
    return !arrow.myCollider->Enabled();
}

class ArrowTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts with freshly filled
    // pools.
    ArcheryWorld world;
};

struct HopCase {
    const char* name;
    engine::Vector3 start;
    engine::Vector3 aim;
    float shotTimeAppend;
    // Worked example for "aim higher": x and z are halfway at 2 and 4, and y is 4 + 0.75 * 2 =
    // 5.5.
    engine::Vector3 atHalfTime;
};

// Height 3 + 1 = 4 above the straight line at half time when start and aim are level; a higher
// aim adds three quarters of the rise by then.
const HopCase HopCases[] = {
    {"level", {2, 1, 0}, {2, 1, 10}, 0.0f, {2, 5, 5}},
    {"aim higher", {0, 0, 0}, {4, 2, 8}, 0.0f, {2, 5.5f, 4}},
    {"longer flight", {0, 0, 0}, {0, 0, -6}, 1.0f, {0, 4, -3}},
};

TEST_F(ArrowTest, StandardShotPeaksAtHalfTimeAndLandsOnItsAimPointOnTime) {
    for (const HopCase& hop : HopCases) {
        SCOPED_TRACE(hop.name);
        ArrowController& arrow = world.TakeArrow(hop.start);
        // The frame counts and the expected positions rest on a one-second jump, so another
        // default stops the test here.
        ASSERT_EQ(arrow.jumpTime, 1.0f);
        arrow.Shot(hop.aim, 3.0f, nullptr, hop.shotTimeAppend, 0.0f, 0.0f);
        const float flight = arrow.jumpTime + hop.shotTimeAppend;
        // A tilt of -30 degrees reads back as 330.
        EXPECT_NEAR(arrow.rotateTransform->LocalEulerAngles().z, 330.0f, 1e-3f) << "tilted up";

        // Frames of a quarter second add up exactly.
        const int halfFrames = static_cast<int>(flight / 2 / 0.25f);
        // A 1 s flight gives 0.5 / 0.25 = 2 frames for each half; the longer 2 s flight gives 4.
        world.Step(0.25f, halfFrames);
        ExpectNear(arrow.GetTransform().Position(), hop.atHalfTime);
        // TakeArrow shrinks the arrow to zero, so full size here means that the growth is over by
        // half time.
        ExpectNear(arrow.GetTransform().LocalScale(), engine::Vector3::One() * 1.35f);
        EXPECT_FALSE(Landed(arrow));

        world.Step(0.25f, halfFrames);
        ExpectNear(arrow.GetTransform().Position(), hop.aim, 1e-4f);
        EXPECT_TRUE(Landed(arrow));
        EXPECT_EQ(arrow.GetTransform().Parent(), nullptr);
        arrow.Owner().SetActive(false);
    }
}

TEST_F(ArrowTest, ArrowFacesItsTargetAcrossTheFieldAndTiltsDownOverJumpTime) {
    ArrowController& arrow = world.TakeArrow({0, 0, 0});
    arrow.Shot({5, 3, 5}, 3.0f, nullptr, 0.0f, 0.0f, 0.0f);
    // The heading leaves out the rise of 3: from (0, 0, 0) to (5, 3, 5) the arrow faces (1, 0, 1),
    // level with the ground.
    ExpectNear(arrow.GetTransform().Forward(), engine::Vector3{1, 0, 1}.Normalized());
    // 60 frames of 0.02 s make 1.2 s, a little past the jump time, so the tilt has gone from -30
    // to its final 30 degrees.
    world.Step(0.02f, 60);
    EXPECT_NEAR(arrow.rotateTransform->LocalEulerAngles().z, 30.0f, 0.5f);
}

TEST_F(ArrowTest, ArrowDroppedStraightDownKeepsItsHeading) {
    ArrowController& arrow = world.TakeArrow({1, 8, 4});
    // The aim point is straight below the start, which leaves no direction across the field to
    // turn to. The quarter turn to +x makes a lost heading visible.
    arrow.GetTransform().SetEulerAngles({0, 90, 0});
    arrow.Shot({1, 0, 4}, 2.0f, nullptr, 0.0f, 1.5f, 0.0f);
    ExpectNear(arrow.GetTransform().Forward(), {1, 0, 0});
    world.Step(0.25f, 4);
    ExpectNear(arrow.GetTransform().Position(), {1, 0, 4}, 1e-4f);
}

TEST_F(ArrowTest, LandedArrowGoesBackToThePoolOneSecondLater) {
    ArrowController& arrow = world.TakeArrow({0, 0, 0});
    // Counted with the arrow already out, so its return shows as one more.
    const std::size_t idle = world.pools->IdleCount(PoolID::Arrow);
    arrow.Shot({0, 0, 10}, 3.0f, nullptr, 0.0f, 0.0f, 0.0f);
    world.Step(0.25f, 4);
    ASSERT_TRUE(Landed(arrow));

    // The arrow landed at 1 s; three more frames reach 0.75 s after that, and the fourth completes
    // the second.
    world.Step(0.25f, 3);
    EXPECT_TRUE(arrow.Owner().ActiveSelf()) << "0.75 s after landing";
    world.Step(0.25f);
    EXPECT_FALSE(arrow.Owner().ActiveSelf());
    EXPECT_EQ(world.pools->IdleCount(PoolID::Arrow), idle + 1);
    EXPECT_TRUE(arrow.myCollider->Enabled()) << "deactivation resets the arrow";
    // Enabled is the collider's own switch, while InWorld also depends on its object being active.
    EXPECT_FALSE(arrow.myCollider->InWorld()) << "but an idle arrow touches nothing";
    EXPECT_FLOAT_EQ(arrow.trailRenderer->Time(), 0.2f);
}

// Sits on the arrow after its controller and notes, as the arrow goes out, whether the
// collider on the arrow's contact part is in the physics world.
class ColliderWatch final : public engine::Component {
public:
    engine::Ref<engine::Collider> watched;
    std::vector<bool> inWorldOnDisable;

protected:
    // A missing collider is noted as false, the value the test expects, so `watched` has to be set
    // before the arrow goes out.
    void OnDisable() override { inWorldOnDisable.push_back(watched && watched->InWorld()); }
};

TEST_F(ArrowTest, ALandedArrowGoingOutLeavesItsColliderOutOfTheWorldUntilItIsUsedAgain) {
    ArrowController& arrow = world.TakeArrow({0, 0, 0});
    auto* watch = arrow.Owner().AddComponent<ColliderWatch>();
    watch->watched = arrow.myCollider;
    arrow.Shot({0, 0, 10}, 3.0f, nullptr, 0.0f, 0.0f, 0.0f);
    world.Step(0.25f, 4);
    ASSERT_TRUE(Landed(arrow));

    arrow.Owner().SetActive(false);
    // The single entry also shows that the arrow went out just once.
    EXPECT_EQ(watch->inWorldOnDisable, (std::vector<bool>{false}))
        << "the reset must not put the collider in the world while its part is still active";
    EXPECT_TRUE(arrow.myCollider->Enabled()) << "ready for the next flight";
    EXPECT_FALSE(arrow.myCollider->InWorld());

    arrow.Owner().SetActive(true);
    EXPECT_TRUE(arrow.myCollider->InWorld()) << "back in use, it meets enemies again";

    // Only the controller switched off, on an arrow still in play: the reset is at once.
    arrow.myCollider->SetEnabled(false);
    // The arrow's objects stay active here, so enabling the collider puts it straight back into
    // the world.
    arrow.SetEnabled(false);
    EXPECT_TRUE(arrow.myCollider->Enabled());
    EXPECT_TRUE(arrow.myCollider->InWorld());
}

TEST_F(ArrowTest, ArrowDeactivatedBeforeItsReturnIsNotDeactivatedAgainWhenReused) {
    ArrowController& arrow = world.TakeArrow({0, 0, 0});
    arrow.Shot({0, 0, 10}, 3.0f, nullptr, 0.0f, 0.0f, 0.0f);
    world.Step(0.25f, 4);
    arrow.Owner().SetActive(false); // a level reset takes it back early
    arrow.Owner().SetActive(true);
    arrow.GetTransform().SetPosition({0, 0, 0});
    arrow.Shot({0, 0, 10}, 3.0f, nullptr, 1.0f, 0.0f, 0.0f);
    // The first landing's timer would have fired 1 s after that landing, within these 1.5 s. The
    // second flight lasts 2 s, so the arrow's own return cannot be due yet.
    world.Step(0.25f, 6);
    EXPECT_TRUE(arrow.Owner().ActiveSelf()) << "the first landing's timer died with it";
}

struct PreciseCase {
    const char* name;
    // Selects the method: true fires PreciseShotWithTaret with `flight` as its time, false fires
    // PreciseShot, which takes no time.
    bool withTime;
    float flight;
    float height;
    float scale;
};

const PreciseCase PreciseCases[] = {
    // Archers: height 3 + 1.35, jumpTime; grows to 1.35.
    {"precise shot", false, 1.0f, 4.35f, 1.35f},
    // Turret: height and time as given; grows to 1.6.
    {"with target and time", true, 0.6f, 0.75f, 1.6f},
};

TEST_F(ArrowTest, PreciseHopRidesWithTheWalkingEnemyAndLandsOnItsHitPoint) {
    for (const PreciseCase& shot : PreciseCases) {
        SCOPED_TRACE(shot.name);
        // Made without a collider, so the arrow can end its flight only by arriving, not by
        // touching the body.
        StandInEnemy& enemy = world.MakeEnemy({3, 0, 10}, "Enemy", false);
        enemy.Owner().AddComponent<Testing::Walker>();
        ArrowController& arrow = world.TakeArrow({3, 1, 0});
        if (shot.withTime)
            arrow.PreciseShotWithTaret(*enemy.hitPoint, 0.75f, shot.flight, nullptr, 0.0f);
        else
            arrow.PreciseShot(*enemy.hitPoint, 3.0f, nullptr, 0.0f);
        // Parented to the enemy's root, the arrow is carried along while the enemy walks.
        EXPECT_EQ(arrow.GetTransform().Parent(), &enemy.GetTransform());

        // Adding 0.5 rounds to the nearest step, since the float division may fall just short of a
        // whole number. The flights of 1 s and 0.6 s give 25 and 15 steps.
        const int halfSteps = static_cast<int>(shot.flight / 0.02f / 2.0f + 0.5f);
        world.Step(0.02f, halfSteps);
        const engine::Vector3 half = arrow.GetTransform().Position();
        // Start and hit point are both at y = 1, so the height at half time is the full hop above
        // 1: 5.35 and 1.75.
        EXPECT_NEAR(half.y, 1.0f + shot.height, 0.02f);
        ExpectNear(arrow.GetTransform().LocalScale(), engine::Vector3::One() * shot.scale);

        engine::Vector3 hitPointAtLanding;
        // Stops on the landing step, so the hit point noted last is the one the arrow landed on;
        // the enemy walks on afterwards. The step limit keeps an arrow that never lands from
        // looping forever.
        for (int i = 0; i < 2 * halfSteps + 5 && !Landed(arrow); ++i) {
            world.Step(0.02f);
            hitPointAtLanding = enemy.hitPoint->Position();
        }
        ASSERT_TRUE(Landed(arrow));
        ExpectNear(arrow.GetTransform().Position(), hitPointAtLanding, 1e-4f);
        // At 2 units per second the enemy gets from z = 10 to about 12 in the 1 s flight and about
        // 11.2 in the 0.6 s one.
        EXPECT_GT(hitPointAtLanding.z, 10.0f + 2.0f * shot.flight - 0.1f) << "the enemy walked";
        EXPECT_EQ(arrow.GetTransform().Parent(), nullptr) << "landed arrows leave the enemy";
        arrow.Owner().SetActive(false);
        engine::Destroy(&enemy.Owner());
        world.Step(0.02f);
    }
}

// The enemy's body sits at the top of the arc of a shot from (0, 0, 0) to (0, 0, 10).
class ArrowContactTest : public ArrowTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(ArrowContactTest, OnlyEnemyTaggedCollidersStopTheArrow) {
    const bool enemyTag = GetParam() == "Enemy";
    StandInEnemy& enemy = world.MakeEnemy({0, 3, 5}, GetParam());
    ArrowController& arrow = world.TakeArrow({0, 0, 0});
    arrow.Shot({0, 0, 10}, 3.0f, nullptr, 0.0f, 0.0f, 0.0f);
    // 2.2 s covers the 1 s flight and the 1 s wait before a landed arrow goes back.
    world.Step(0.02f, 110);

    if (enemyTag) {
        EXPECT_EQ(enemy.contacts, (std::vector<float>{33.0f}));
        EXPECT_EQ(arrow.GetTransform().Parent(), enemy.body.Get()) << "stuck in the body";
        EXPECT_TRUE(Landed(arrow));
        EXPECT_FLOAT_EQ(arrow.trailRenderer->Time(), 0.0f);
        // A jump still running would pull the stuck arrow on towards its aim point.
        EXPECT_FALSE(arrow.jumpTween.IsActive());
        // The body reaches from z = 4.5 to 5.5, so an arrow stopped by it stays well short of 6.
        EXPECT_LT(arrow.GetTransform().Position().z, 6.0f);
        EXPECT_TRUE(arrow.Owner().ActiveSelf()) << "a stuck arrow has no return timer";
    } else {
        EXPECT_TRUE(enemy.contacts.empty());
        ExpectNear(arrow.GetTransform().Position(), {0, 0, 10}, 1e-4f);
        EXPECT_FALSE(arrow.Owner().ActiveSelf()) << "landed and went back";
    }
}

INSTANTIATE_TEST_SUITE_P(Tags, ArrowContactTest,
                         ::testing::Values("Enemy", "Untagged", "Obstacle", "enemy"),
                         [](const auto& info) {
                             // Tags match by case: "enemy" is a tag of its own.
                             const std::string& tag = info.param;
                             // The cast matters because islower is undefined for negative char
                             // values. The prefix keeps the test name for "enemy" clearly apart
                             // from the one for "Enemy".
                             return std::islower(static_cast<unsigned char>(tag[0]))
                                        ? "LowerCase_" + tag
                                        : tag;
                         });

TEST_F(ArrowTest, HitEffectComesFromThePoolAtTheArrow) {
    world.MakeEnemy({0, 3, 5});
    const std::size_t idle = world.pools->IdleCount(PoolID::ArrowHit);
    ArrowController& arrow = world.TakeArrow({0, 0, 0});
    arrow.Shot({0, 0, 10}, 3.0f, nullptr, 0.0f, 0.0f, 0.0f);
    world.Step(0.02f, 60);
    // The count was taken before the shot, and 1.2 s later the one effect used is still out of the
    // pool.
    EXPECT_EQ(world.pools->IdleCount(PoolID::ArrowHit), idle - 1);
}

// Both bodies fill the same space, so the arrow meets them together. The sum is checked because
// either enemy may be the one hit.
TEST_F(ArrowTest, ArrowTouchingTwoEnemiesInOneStepHitsOnlyOne) {
    StandInEnemy& first = world.MakeEnemy({0, 3, 5});
    StandInEnemy& second = world.MakeEnemy({0, 3, 5});
    ArrowController& arrow = world.TakeArrow({0, 0, 0});
    arrow.Shot({0, 0, 10}, 3.0f, nullptr, 0.0f, 0.0f, 0.0f);
    world.Step(0.02f, 100);
    EXPECT_EQ(first.contacts.size() + second.contacts.size(), 1u);
}

struct SkillCase {
    const char* name;
    Skill kind;
    bool hits;
    // The last two fields are the expected calls of the two SkillAction overloads. Fire acts on an
    // enemy and so needs a hit; bomb and lightning act on a position, after a hit and after a
    // plain landing alike.
    std::size_t positions;
    std::size_t enemies;
};

const SkillCase SkillCases[] = {
    {"fire hit", Skill::FireArrow, true, 0, 1},
    {"fire landing", Skill::FireArrow, false, 0, 0},
    {"bomb hit", Skill::BombArrow, true, 1, 0},
    {"bomb landing", Skill::BombArrow, false, 1, 0},
    {"lightning hit", Skill::LightningArrow, true, 1, 0},
    {"lightning landing", Skill::LightningArrow, false, 1, 0},
};

TEST_F(ArrowTest, CarriedSkillStrikesOnceWhereTheArrowStopped) {
    for (const SkillCase& test : SkillCases) {
        SCOPED_TRACE(test.name);
        engine::SceneObject* holder = engine::CreateObject("Skill");
        auto* skill = holder->AddComponent<RecordingSkill>();
        skill->SkillType = test.kind;
        StandInEnemy& enemy = world.MakeEnemy({0, 3, 5}, test.hits ? "Enemy" : "Untagged");
        ArrowController& arrow = world.TakeArrow({0, 0, 0});
        arrow.Shot({0, 0, 10}, 3.0f, skill, 0.0f, 0.0f, 0.0f);

        EXPECT_EQ(arrow.bombArrowOpenObjects[0]->ActiveSelf(), test.kind == Skill::BombArrow);
        // Looks at the second fire object, which would stay off if only the first in the list were
        // opened.
        EXPECT_EQ(arrow.fireArrowOpenObjects[1]->ActiveSelf(), test.kind == Skill::FireArrow);
        EXPECT_EQ(arrow.lightningArrowOpenObjects[0]->ActiveSelf(),
                  test.kind == Skill::LightningArrow);

        // Steps until the arrow stops, for 2 s at most, and keeps that position to compare with
        // where the skill struck.
        const engine::Vector3 stoppedAt = [&] {
            for (int i = 0; i < 100 && !Landed(arrow); ++i)
                world.Step(0.02f);
            return arrow.GetTransform().Position();
        }();
        if (test.kind == Skill::BombArrow) {
            EXPECT_FALSE(arrow.bombArrowOpenObjects[0]->ActiveSelf()) << "the bomb went off";
        }
        // Another 2.2 s gives a second strike time to show up and lets a landed arrow's return
        // timer run out.
        world.Step(0.02f, 110);
        ASSERT_EQ(skill->struckAt.size(), test.positions);
        ASSERT_EQ(skill->struckEnemies.size(), test.enemies);
        if (test.positions) {
            ExpectNear(skill->struckAt[0], stoppedAt);
        }
        if (test.enemies) {
            EXPECT_EQ(skill->struckEnemies[0], &enemy);
        }
        EXPECT_EQ(arrow.Owner().ActiveSelf(), test.hits) << "only landed arrows go back";

        // A stuck arrow hangs under the enemy's body, so it has to be detached before the enemy is
        // destroyed or it would go with it.
        arrow.GetTransform().SetParent(nullptr, true);
        arrow.Owner().SetActive(false);
        engine::Destroy(&enemy.Owner());
        engine::Destroy(holder);
        world.Step(0.02f);
    }
}

struct DamageCase {
    const char* name;
    bool turret;
    // Zero means no override: the arrow then deals its own 33, as the archer row expects.
    float newDamage;
    float firstHit;
};

const DamageCase DamageCases[] = {
    {"turret", true, 50.0f, 50.0f},
    {"arrow rain", false, 20.0f, 20.0f},
    {"archer", false, 0.0f, 33.0f},
};

TEST_F(ArrowTest, DamageOverrideLastsOneFlight) {
    for (const DamageCase& test : DamageCases) {
        SCOPED_TRACE(test.name);
        StandInEnemy& enemy = world.MakeEnemy({0, 3, 5});
        ArrowController& arrow = world.TakeArrow({0, 0, 0});
        if (test.turret)
            arrow.PreciseShotWithTaret(*enemy.hitPoint, 0.75f, 0.35f, nullptr, test.newDamage);
        else
            arrow.Shot({0, 0, 10}, 3.0f, nullptr, 0.0f, 0.0f, test.newDamage);
        world.Step(0.02f, 60);
        // An ASSERT, because the check after the second flight builds on exactly one contact so
        // far.
        ASSERT_EQ(enemy.contacts, (std::vector<float>{test.firstHit}));

        // The enemy lets the arrow go; the pool hands the same arrow to the archers.
        arrow.GetTransform().SetParent(nullptr, true);
        arrow.Owner().SetActive(false);
        // Moved while still inactive; otherwise its collider would come back into the world inside
        // the enemy's body.
        arrow.GetTransform().SetPosition({0, 0, 0});
        arrow.GetTransform().SetLocalScale(engine::Vector3::Zero());
        arrow.Owner().SetActive(true);
        arrow.Shot({0, 0, 10}, 3.0f, nullptr, 0.0f, 0.0f, 0.0f);
        world.Step(0.02f, 60);
        // The second contact at 33 shows that the 50 or 20 of the first flight was not carried
        // over.
        EXPECT_EQ(enemy.contacts, (std::vector<float>{test.firstHit, 33.0f}));

        arrow.GetTransform().SetParent(nullptr, true);
        arrow.Owner().SetActive(false);
        engine::Destroy(&enemy.Owner());
        world.Step(0.02f);
    }
}

} // namespace
} // namespace Kel::Bowline

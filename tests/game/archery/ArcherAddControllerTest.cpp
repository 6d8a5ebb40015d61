/*
 * Checks how a level's 8 archer blocks open, die and revive, and which count is saved. SetArcher
 * reads the stored "ArcherCount" and opens blocks in order from it, so a test writes the
 * preference first. GetDeadArcherBlock picks an enemy's victim and marks it dead at once,
 * OtherDeadArcherBlock kills its neighbours, and ReviveArcher brings back the dead archer opened
 * last. A chosen victim still shoots and looks whole until DeadArcher runs on its block, so the
 * live count and the number of shooters can differ.
 */
#include "game/archery/ArcherAddController.h"

#include "ArcherBlockFixture.h"
#include "core/EventRunner.h"
#include "core/Preferences.h"
#include "game/ExpectNear.h"
#include "game/skills/Skills.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace Kel::Bowline {
namespace {

using engine::HapticKind;
using Testing::ArcherLevel;

using Kel::Testing::ExpectNear;
/// The tiles' scales and rest places are checked more tightly than elsewhere.
constexpr float Tolerance = 1e-4f;

// Gives -1 when nothing is stored, a value no test expects, so a count that was not saved cannot
// pass for a real one.
int StoredArcherCount() {
    return Data::Preferences().GetInt("ArcherCount", -1);
}

// Goes by the blocks' own `Live` flags, so the result can be compared with the counters the
// controller keeps.
std::set<std::size_t> LiveBlocks(const ArcherLevel& level) {
    std::set<std::size_t> live;
    for (std::size_t i = 0; i < level.archers->archerBlocks.size(); ++i)
        if (level.Block(i).Live)
            live.insert(i);
    return live;
}

class ArcherTest : public ::testing::Test {
protected:
    /// Sets the level up with every one of its 8 blocks open.
    void OpenAll() {
        // Has to be stored before SetArcher, which reads it to decide how many blocks to open.
        Data::Preferences().SetInt("ArcherCount", 8);
        level.archers->SetArcher();
    }

    ArcherLevel level;
};

// `stored` is empty where nothing is written before the level opens. `opened` counts blocks and
// `storedAfter` is the saved number; the two part when more archers are stored than there are
// tiles.
struct OpeningCase {
    const char* name;
    std::optional<int> stored;
    std::size_t opened;
    int storedAfter;
};

// With 3 as the default, a stored 2 is raised to 3 and saved, while a stored 5 is kept.
const OpeningCase OpeningCases[] = {
    {"first level", std::nullopt, 3, 3},
    {"below the default", 2, 3, 3},
    {"five bought", 5, 5, 5},
    {"more than the tiles", 11, 8, 11},
};

TEST(ArcherOpeningTest, LevelOpensTheStoredArchersAndNeverFewerThanTheDefault) {
    for (const OpeningCase& test : OpeningCases) {
        SCOPED_TRACE(test.name);
        ArcherLevel level;
        if (test.stored)
            Data::Preferences().SetInt("ArcherCount", *test.stored);
        level.archers->SetArcher();

        EXPECT_EQ(StoredArcherCount(), test.storedAfter);
        // Both counters follow the stored number and not the tiles: with 11 stored they read 11
        // beside 8 live blocks.
        EXPECT_EQ(level.archers->archerCount, test.storedAfter);
        EXPECT_EQ(level.archers->ActiveArcherCount, test.storedAfter);
        ASSERT_EQ(level.archers->activeArcherBlocks.size(), test.opened);
        for (std::size_t i = 0; i < level.archers->archerBlocks.size(); ++i)
            EXPECT_EQ(level.Block(i).Live, i < test.opened) << "block " << i;
        for (std::size_t i = 0; i < test.opened; ++i)
            EXPECT_EQ(level.archers->activeArcherBlocks[i], level.archers->archerBlocks[i]);
        EXPECT_EQ(level.Shooters(), test.opened);
        EXPECT_EQ(level.shots->playerArcherAnimators.size(), test.opened);
    }
}

TEST_F(ArcherTest, OpenedBlockPopsUpAndSettles) {
    level.archers->SetArcher();
    engine::Transform& pop = *level.Block(0).openObjectParent;
    // Seven steps of 0.05 s reach 0.35 s, where the pop overshoots to 1.1; seven more, up to 0.7
    // s, bring it back to 1.
    level.Step(0.05f, 7);
    EXPECT_NEAR(pop.LocalScale().x, 1.1f, 1e-4f);
    level.Step(0.05f, 7);
    ExpectNear(pop.LocalScale(), engine::Vector3::One(), Tolerance);
}

TEST_F(ArcherTest, BuyingArchersOpensTheNextBlockUntilAllAreOpen) {
    Data::Preferences().SetInt("ArcherCount", 6);
    level.archers->SetArcher();

    level.archers->AddArcher();
    EXPECT_TRUE(level.Block(6).Live);
    EXPECT_EQ(level.archers->activeArcherBlocks.back(), level.archers->archerBlocks[6]);
    EXPECT_EQ(StoredArcherCount(), 7);
    EXPECT_EQ(level.archers->ActiveArcherCount, 7);
    EXPECT_EQ(level.Shooters(), 7u);

    level.archers->AddArcher();
    // Lowers the live count first, so the 8 checked at the end must come from a recount and not
    // from a value left over.
    level.archers->GetDeadArcherBlock();
    level.archers->AddArcher(); // every block is open
    EXPECT_EQ(level.archers->activeArcherBlocks.size(), 8u);
    EXPECT_EQ(StoredArcherCount(), 8);
    EXPECT_EQ(level.archers->archerCount, 8);
    EXPECT_EQ(level.archers->ActiveArcherCount, 8) << "recounted from archerCount";
}

TEST_F(ArcherTest, EnemiesTakeTheMostRecentlyOpenedLiveArcherFirst) {
    Data::Preferences().SetInt("ArcherCount", 4);
    level.archers->SetArcher();
    // Kills block 2 outright, so the search for victims passes over it and it leaves the volley: 4
    // opened minus 1 gives the 3 shooters below.
    level.Block(2).DeadArcher();

    std::vector<ArcherBlock*> victims;
    for (int i = 0; i < 3; ++i) {
        victims.push_back(level.archers->GetDeadArcherBlock());
        level.Step(0.02f, 6); // past the haptic cool-down
    }
    EXPECT_EQ(victims,
              (std::vector<ArcherBlock*>{&level.Block(3), &level.Block(1), &level.Block(0)}));
    EXPECT_TRUE(LiveBlocks(level).empty());
    EXPECT_EQ(level.Shooters(), 3u) << "victims still shoot until the enemy lands";
    EXPECT_EQ(level.Haptics(), (std::vector<HapticKind>{HapticKind::Failure, HapticKind::Failure,
                                                        HapticKind::Failure}));
}

TEST_F(ArcherTest, TakingTheLastArcherFailsTheLevelOnceAndEndsRevives) {
    level.archers->SetArcher();
    level.archers->GetDeadArcherBlock();
    level.archers->GetDeadArcherBlock();
    EXPECT_EQ(level.failCounter.fails, 0);
    EXPECT_EQ(level.archers->ActiveArcherCount, 1);

    level.archers->GetDeadArcherBlock();
    EXPECT_EQ(level.failCounter.fails, 1) << "before the attack lands";
    EXPECT_TRUE(level.archers->endGame);
    EXPECT_EQ(level.archers->ActiveArcherCount, 0);

    // With the level over, these calls must change nothing: no victim is chosen, no second failure
    // is raised and nobody comes back.
    EXPECT_EQ(level.archers->GetDeadArcherBlock(), nullptr);
    level.archers->OtherDeadArcherBlock(level.Block(2), 2);
    level.archers->ReviveArcher();
    EXPECT_EQ(level.failCounter.fails, 1);
    EXPECT_TRUE(LiveBlocks(level).empty()) << "no revive after the level is lost";
}

// `deadArcherCount` is an upper limit, so `killed` is smaller where too few archers stand near the
// victim.
struct NeighbourCase {
    const char* name;
    std::size_t victim;
    int deadArcherCount;
    std::set<std::size_t> killed;
};

// Blocks stand 1.5 apart: two on each side are within 3.2 units, the third is 4.5 away.
const NeighbourCase NeighbourCases[] = {
    {"last block, two more", 7, 2, {6, 5}},
    {"last block, as many as near", 7, 5, {6, 5}},
    {"middle, the most recently opened first", 3, 2, {5, 4}},
    {"middle, all near", 3, 6, {5, 4, 2, 1}},
    {"none asked", 3, 0, {}},
};

TEST(ArcherNeighbourTest, AttackKillsOnlyLiveArchersCloserThanThreePointTwoUnits) {
    for (const NeighbourCase& test : NeighbourCases) {
        SCOPED_TRACE(test.name);
        ArcherLevel level;
        Data::Preferences().SetInt("ArcherCount", 8);
        level.archers->SetArcher();
        ArcherBlock& victim = level.Block(test.victim);
        // Set by hand because GetDeadArcherBlock would pick the last live block, and some cases
        // need a victim from the middle.
        victim.Live = false; // chosen as the victim

        level.archers->OtherDeadArcherBlock(victim, test.deadArcherCount);
        std::set<std::size_t> expectedLive;
        for (std::size_t i = 0; i < 8; ++i)
            if (i != test.victim && !test.killed.count(i))
                expectedLive.insert(i);
        EXPECT_EQ(LiveBlocks(level), expectedLive);
        // Clearing the flag by hand left the counter alone, so a match here means
        // OtherDeadArcherBlock recounts from the flags, even when asked to kill none: 8 - 1 = 7.
        EXPECT_EQ(level.archers->ActiveArcherCount, static_cast<int>(expectedLive.size()));
        // The victim still counts as a shooter because DeadArcher has not run on it; with two
        // neighbours killed, 8 - 2 = 6 remain.
        EXPECT_EQ(level.Shooters(), 8u - test.killed.size()) << "the killed left the volley";
        for (std::size_t i : test.killed) {
            EXPECT_EQ(level.Block(i).characterMeshRenderer->GetMaterial(), level.gray);
            EXPECT_EQ(level.Block(i).ArcherAnimator->CurrentClip(), "Die");
        }
        EXPECT_EQ(level.failCounter.fails, 0);
    }
}

TEST_F(ArcherTest, NeighboursKillingTheLastArchersFailTheLevel) {
    level.archers->SetArcher(); // blocks 0, 1, 2
    ArcherBlock* victim = level.archers->GetDeadArcherBlock();
    ASSERT_EQ(victim, &level.Block(2));
    // Block 1 is 1.5 units from block 2 and block 0 is 3.0, so both are in reach and no archer is
    // left.
    level.archers->OtherDeadArcherBlock(*victim, 2);
    EXPECT_EQ(level.failCounter.fails, 1);
    EXPECT_EQ(level.archers->ActiveArcherCount, 0);
}

// `alive` is the number of survivors and `stored` the count saved after the win, which does not
// drop below 3. `upgradeLevel` is `stored` minus those 3: six survivors save 6 and level 3.
struct WinCase {
    const char* name;
    int alive;
    int stored;
    int upgradeLevel;
};

const WinCase WinCases[] = {
    {"six of eight", 6, 6, 3},
    {"four", 4, 4, 1},
    {"three", 3, 3, 0},
    {"two", 2, 3, 0},
};

TEST(ArcherWinTest, SurvivorsOfAWonLevelBecomeThePlayersArchers) {
    for (const WinCase& test : WinCases) {
        SCOPED_TRACE(test.name);
        ArcherLevel level;
        Data::Preferences().SetInt("ArcherCount", 8);
        level.archers->SetArcher();
        level.archers->RegisterArcherAddController();
        // Killing from index `alive` upwards leaves exactly that many: with 6 alive, blocks 6 and
        // 7 die.
        for (int i = test.alive; i < 8; ++i)
            level.Block(static_cast<std::size_t>(i)).DeadArcher();

        Managers::Events::EventRunner::LevelSuccess();
        EXPECT_EQ(StoredArcherCount(), test.stored);
        EXPECT_EQ(level.countData->currentLevel, test.upgradeLevel);
        EXPECT_EQ(Data::Preferences().GetInt("ArcherCountlvl", -1), test.upgradeLevel)
            << "the recount is saved";

        Managers::Events::EventRunner::LevelFail();
        EXPECT_EQ(StoredArcherCount(), test.stored) << "a failure changes nothing";
    }
}

TEST_F(ArcherTest, ReviveBringsBackTheMostRecentlyOpenedDeadArcher) {
    OpenAll();
    level.Block(2).DeadArcher();
    level.Block(5).DeadArcher();
    // Recounts the live archers after the two direct DeadArcher calls, so the revive starts from 8
    // - 2 = 6.
    level.archers->FailCheck();
    ASSERT_EQ(level.archers->ActiveArcherCount, 6);
    // Taken after both deaths, so the revive must lengthen the row by exactly one, whichever rows
    // the dead stood in.
    const std::size_t midRow = level.shots->midShotStartPositions.size();

    level.archers->ReviveArcher();
    EXPECT_TRUE(level.Block(5).Live);
    EXPECT_FALSE(level.Block(2).Live);
    EXPECT_EQ(level.archers->ActiveArcherCount, 7);
    EXPECT_EQ(level.Haptics(), std::vector<HapticKind>{HapticKind::HeavyImpact});
    EXPECT_EQ(level.Block(5).characterMeshRenderer->GetMaterial(), level.normal);
    EXPECT_EQ(level.Block(5).ArcherAnimator->CurrentClip(), "ArcherStrecth");
    // Block 5 stands in the Mid row; it joins the end of the row and of the animators.
    ASSERT_EQ(level.shots->midShotStartPositions.size(), midRow + 1);
    EXPECT_EQ(level.shots->midShotStartPositions.back(),
              level.Block(5).ShotStartPosition->Position());
    EXPECT_EQ(level.shots->playerArcherAnimators.back(), level.Block(5).ArcherAnimator);
    level.Step(0.02f, 20);
    ExpectNear(level.ArcherOf(5).GetTransform().LocalScale(), engine::Vector3::One() * 1.5f,
               Tolerance);

    // This call brings back block 2, the last one dead, so the next has nobody to revive and must
    // leave the count at 8.
    level.archers->ReviveArcher();
    level.archers->ReviveArcher(); // nobody left to bring back
    EXPECT_EQ(LiveBlocks(level).size(), 8u);
    EXPECT_EQ(level.archers->ActiveArcherCount, 8);
}

TEST_F(ArcherTest, DeadArcherGreysShrinksAndItsTileIsBlownApart) {
    OpenAll();
    ArcherBlock& block = level.Block(4);
    const engine::Vector3 centre = block.GetTransform().Position();
    block.DeadArcher();
    level.Step(0.02f);

    for (const auto& part : block.platformParts) {
        EXPECT_FALSE(part->IsKinematic());
        // Height is left out of the offset below, so the dot product tests the sideways push alone
        // and the lift is checked apart.
        const engine::Vector3 away = part->GetTransform().Position() - centre;
        EXPECT_GT(engine::Vector3::Dot(part->Velocity(), {away.x, 0.0f, away.z}), 0.0f)
            << "pushed away from the tile's centre";
        EXPECT_GT(part->Velocity().y, 0.0f) << "and upwards";
    }
    // With the frame above this makes 30. The archer still has its full scale of 1.5 here and has
    // shrunk to nothing by frame 46.
    level.Step(0.02f, 29); // 0.6 s
    ExpectNear(level.ArcherOf(4).GetTransform().LocalScale(), engine::Vector3::One() * 1.5f,
               Tolerance);
    level.Step(0.02f, 16); // 0.92 s
    ExpectNear(level.ArcherOf(4).GetTransform().LocalScale(), engine::Vector3::Zero(), Tolerance);
    EXPECT_FALSE(block.platformParts[0]->IsKinematic()) << "shrinking starts after 1 s";

    // Frame 61 in all. The pieces begin to shrink 1 s after the death, are gone by now and have
    // turned kinematic again, which ends their flight.
    level.Step(0.02f, 15); // 1.22 s
    for (const auto& part : block.platformParts) {
        ExpectNear(part->GetTransform().LocalScale(), engine::Vector3::Zero(), Tolerance);
        EXPECT_TRUE(part->IsKinematic()) << "at rest again once shrunk";
    }
}

struct ReviveCase {
    const char* name;
    int framesDead; // of 0.02 s
    bool partsKinematicAfter;
};

const ReviveCase ReviveCases[] = {
    {"after the pieces shrank", 70, true},
    // The killed shrink never ran its last step.
    {"while the pieces fly", 25, false},
};

TEST(ArcherReviveTest, ReviveRestoresTheTilePiecesToTheirRestPoses) {
    for (const ReviveCase& test : ReviveCases) {
        SCOPED_TRACE(test.name);
        ArcherLevel level;
        Data::Preferences().SetInt("ArcherCount", 8);
        level.archers->SetArcher();
        ArcherBlock& block = level.Block(7);
        block.DeadArcher();
        level.Step(0.02f, test.framesDead);
        // Makes sure the blast has moved the piece; otherwise the rest pose checks could pass
        // without anything being restored.
        ASSERT_NE(block.platformParts[0]->GetTransform().LocalPosition(),
                  block.platformPartLocalPositionInfo[0]);

        level.archers->ReviveArcher();
        // Checked before another Step, so the poses must be back at once, while the scale gets 16
        // frames, 0.32 s, to grow back.
        for (std::size_t j = 0; j < ArcherLevel::PartCount; ++j) {
            engine::Transform& part = block.platformParts[j]->GetTransform();
            ExpectNear(part.LocalPosition(), block.platformPartLocalPositionInfo[j], Tolerance);
            EXPECT_TRUE(part.LocalRotation() == block.platformPartLocalRotationInfo[j]);
        }
        level.Step(0.02f, 16);
        for (const auto& part : block.platformParts) {
            ExpectNear(part->GetTransform().LocalScale(), engine::Vector3::One(), 1e-3f);
            EXPECT_EQ(part->IsKinematic(), test.partsKinematicAfter);
        }
        // Another 1.2 s carries the early case past the moment, 1 s after the death, when
        // shrinking would have begun. If the revive had not cancelled it, the pieces would have
        // turned kinematic by now.
        level.Step(0.02f, 60);
        EXPECT_EQ(block.platformParts[0]->IsKinematic(), test.partsKinematicAfter);
        EXPECT_TRUE(block.Live);
    }
}

TEST_F(ArcherTest, VictimRevivedBeforeItsDeathIsShownComesBackWhole) {
    level.archers->SetArcher();
    ArcherBlock* victim = level.archers->GetDeadArcherBlock();
    ASSERT_NE(victim, nullptr);
    level.Step(0.02f, 6);
    // DeadArcher has not run on the victim, so its tile was not blown apart and its pieces stay
    // kinematic, unlike after a revive in mid-flight.
    level.archers->ReviveArcher();
    EXPECT_TRUE(victim->Live);
    level.Step(0.02f, 20);
    for (const auto& part : victim->platformParts) {
        ExpectNear(part->GetTransform().LocalScale(), engine::Vector3::One(), Tolerance);
        EXPECT_TRUE(part->IsKinematic());
    }
}

// Adds nothing to Skills; the test needs a component whose `SkillType` it can set.
class ElementSkill : public Skills {};

TEST_F(ArcherTest, LiveArchersShowTheElementOfTheSkillBeingAimed) {
    OpenAll();
    level.Block(3).DeadArcher();
    ElementSkill& skill = *level.level->AddComponent<ElementSkill>();
    // Pairs each skill kind with a member pointer to the particle system it should show, so one
    // loop can check all three systems on each block.
    const struct {
        Skill kind;
        engine::Ref<engine::ParticleSystem> ArcherBlock::*shown;
    } cases[] = {{Skill::BombArrow, &ArcherBlock::bombArrowParticle},
                 {Skill::FireArrow, &ArcherBlock::fireArrowParticle},
                 {Skill::LightningArrow, &ArcherBlock::lightningArrowParticle}};
    const auto particles = {&ArcherBlock::bombArrowParticle, &ArcherBlock::fireArrowParticle,
                            &ArcherBlock::lightningArrowParticle};

    for (const auto& test : cases) {
        // The kinds follow one another with no close in between, so opening one must also hide the
        // one shown before it.
        skill.SkillType = test.kind;
        level.archers->OpenSpecificArrowParticle(skill);
        for (std::size_t i = 0; i < 8; ++i)
            for (auto particle : particles) {
                // Block 3 is dead at this point and must show none of the three.
                const bool expected = i != 3 && particle == test.shown;
                const engine::ParticleSystem& system = *(level.Block(i).*particle);
                EXPECT_EQ(system.Owner().ActiveSelf(), expected) << "block " << i;
                EXPECT_EQ(system.IsPlaying(), expected) << "block " << i;
            }
    }
    level.Block(3).Live = true; // revived meanwhile, still showing nothing
    // Turned on by hand so that closing has something to hide on a block that opening skipped.
    level.Block(3).fireArrowParticle->Owner().SetActive(true);
    level.archers->CloseSpecificArrowParticle();
    for (std::size_t i = 0; i < 8; ++i)
        for (auto particle : particles)
            EXPECT_FALSE((level.Block(i).*particle)->Owner().ActiveSelf()) << "block " << i;
}

} // namespace
} // namespace Kel::Bowline

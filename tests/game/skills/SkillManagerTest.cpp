/*
 * Drives the skill manager through a small test level and checks what it offers, takes and
 * upgrades. LevelUp puts two different skills on the cards, and a pick reaches SkillActive, which
 * either moves an untaken skill into the next slot or raises a taken one by a level. The tests
 * fill the pool first, then trigger level-ups or picks and read back the manager's counter and its
 * two lists. A level-up that arrives while cards are up is queued, so a pick has to come between
 * two draws.
 */
#include "game/skills/SkillManager.h"

#include "SkillLevel.h"

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "game/skills/LevelUpController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

namespace Kel::Bowline {
namespace {

using Testing::CountingSkill;

class SkillManagerTest : public ::testing::Test {
protected:
    // Skill i is named "Skill i" and sits at skills[i]. The names have to differ, because the pair
    // test tells skills apart by name.
    void AddSkills(int count) {
        for (int i = 0; i < count; ++i)
            skills.push_back(level.AddSkill<CountingSkill>("Skill " + std::to_string(i)));
    }
    bool Offered(const std::vector<engine::Ref<Skills>>& pool, const Skills* skill) const {
        return std::find(pool.begin(), pool.end(), skill) != pool.end();
    }

    Testing::SkillLevel level;
    std::vector<CountingSkill*> skills;
};

TEST_F(SkillManagerTest, TheFirstLevelUpsOfferNewSkillsUntilTheLimitThenUpgradesOfTakenOnes) {
    AddSkills(8);
    for (int levelUp = 1; levelUp <= 6; ++levelUp) {
        // Both lists are copied before LevelUp, so the cards are judged against the pools as they
        // stood when the draw began.
        const std::vector<engine::Ref<Skills>> newOnes = level.manager->AllSkills;
        const std::vector<engine::Ref<Skills>> taken = level.manager->selectedSkills;
        level.manager->LevelUp();
        Skills* left = level.Left();
        Skills* right = level.Right();
        ASSERT_TRUE(left && right);
        EXPECT_NE(left, right) << "level-up " << levelUp;
        // Eight skills meet five slots. Level-ups 1 to 5 draw from the untaken skills, which
        // shrink from 8 to 4, and the sixth finds the slots full and draws from the five taken
        // ones.
        const auto& pool = levelUp <= 5 ? newOnes : taken;
        EXPECT_TRUE(Offered(pool, left) && Offered(pool, right)) << "level-up " << levelUp;
        level.cardPanel->LeftCardSelect();
        // Lets 0.4 s of frames pass after the pick before the next level-up.
        level.Step(0.1f, 4);
    }
    // The sixth pick was an upgrade, so the counter stays at 5 and 8 - 5 = 3 skills remain
    // untaken.
    EXPECT_EQ(level.manager->skillCounter, 5);
    EXPECT_EQ(level.manager->selectedSkills.size(), 5u);
    EXPECT_EQ(level.manager->AllSkills.size(), 3u);
}

TEST_F(SkillManagerTest, TakingASkillUsesTheNextSlotWithItsSymbolAndStartsIt) {
    AddSkills(3);
    auto symbol = std::make_shared<const engine::Sprite>("symbol", nullptr);
    skills[1]->TargetSymbol = symbol;
    // Taken in the reverse of the order they were added, so slot 0 must hold skills[2] and slot 1
    // skills[1]: slots follow the order of taking.
    level.manager->SkillActive(*skills[2]);
    level.manager->SkillActive(*skills[1]);

    SkillSymbol* second = level.skillPanel->SkillSymbols[1].Get();
    EXPECT_TRUE(second->Owner().ActiveSelf());
    EXPECT_FALSE(level.skillPanel->SkillSymbols[2]->Owner().ActiveSelf());
    EXPECT_EQ(second->SkillSymbolImage->GetSprite(), symbol);
    EXPECT_EQ(second->SkillProgressImage->GetSprite(), symbol);
    EXPECT_EQ(skills[1]->TargetProgressImage, second->SkillProgressImage.Get());
    EXPECT_TRUE(skills[1]->Active);
    EXPECT_EQ(skills[1]->SkillLevel, 1) << "the first level is applied when the skill is taken";
    EXPECT_EQ(skills[1]->specificStarts, 1);
    EXPECT_EQ(level.manager->selectedSkills[0], skills[2]);
    EXPECT_EQ(level.manager->selectedSkills[1], skills[1]);
    EXPECT_FALSE(Offered(level.manager->AllSkills, skills[1]));
}

TEST_F(SkillManagerTest, PickingATakenSkillRaisesItsLevelAndNothingElse) {
    AddSkills(3);
    level.manager->SkillActive(*skills[0]);
    // Copies of the whole lists, so that a changed order would show up as well as an added or
    // missing skill.
    const auto selected = level.manager->selectedSkills;
    const auto offered = level.manager->AllSkills;
    level.manager->SkillActive(*skills[0]);
    EXPECT_EQ(skills[0]->SkillLevel, 2);
    EXPECT_EQ(skills[0]->specificStarts, 1);
    EXPECT_EQ(level.manager->skillCounter, 1);
    EXPECT_EQ(level.manager->selectedSkills, selected);
    EXPECT_EQ(level.manager->AllSkills, offered);
}

TEST_F(SkillManagerTest, EveryOrderedPairOfDifferentTakenSkillsComesUp) {
    AddSkills(3);
    for (CountingSkill* skill : skills)
        level.manager->SkillActive(*skill);
    // The three taken skills now fill the limit, so the level-ups below draw upgrades.
    level.manager->newSkillLimit = 3;
    // A fixed seed on the shared generator makes the 200 draws the same in each run. If the six
    // pairs are equally likely, the chance of missing one in 200 draws is far below one in a
    // billion.
    engine::Random::Shared().Seed(7);
    std::set<std::pair<std::string, std::string>> pairs;
    for (int i = 0; i < 200; ++i) {
        level.manager->LevelUp();
        ASSERT_NE(level.Left(), level.Right());
        pairs.emplace(level.Left()->Name, level.Right()->Name);
        // The pick must precede the next LevelUp, which would otherwise be queued and leave the
        // same two cards up.
        level.manager->SkillActive(*level.Left());
    }
    EXPECT_EQ(pairs.size(), 6u) << "three skills make six ordered pairs";
    EXPECT_EQ(level.manager->skillCounter, 3) << "upgrades take no slot";
}

// A second level-up while the cards are still up used to replace them, losing a pick.
TEST_F(SkillManagerTest, ALevelUpDuringAnOpenChoiceOpensTheNextChoiceAfterThePick) {
    AddSkills(6);
    level.manager->LevelUp();
    Skills* firstLeft = level.Left();
    Skills* firstRight = level.Right();
    level.manager->LevelUp();
    EXPECT_EQ(level.Left(), firstLeft) << "the open choice stays as it is";
    EXPECT_EQ(level.Right(), firstRight);
    EXPECT_EQ(level.manager->PendingLevelUps(), 1);

    level.Step(0.1f, 4);
    level.cardPanel->LeftCardSelect();
    EXPECT_TRUE(firstLeft->Active);
    // The pick itself takes the queued level-up, from 1 to 0, and opens its cards before another
    // frame runs.
    EXPECT_EQ(level.manager->PendingLevelUps(), 0);
    EXPECT_TRUE(level.cardPanel->cardSelectOpen) << "the queued choice is up";
    // The skill just picked is active by now, so an inactive one on both cards shows that the
    // second draw came after the pick.
    EXPECT_FALSE(level.Left()->Active) << "offered from the skills left";
    EXPECT_FALSE(level.Right()->Active);

    level.Step(0.1f, 5);
    EXPECT_FLOAT_EQ(level.TimeScale(), 0.0f) << "the game stays stopped for the second pick";
    level.cardPanel->RightCardSelect();
    EXPECT_EQ(level.manager->skillCounter, 2);
    level.Step(0.1f, 5);
    EXPECT_FLOAT_EQ(level.TimeScale(), 1.0f);
}

// Without two skills to show, the draw of the second card could never end.
TEST_F(SkillManagerTest, APoolOfFewerThanTwoSkillsOffersNothingInsteadOfHanging) {
    AddSkills(1);
    // The capture has to exist before LevelUp, or the error would go unseen.
    engine::LogCapture log;
    level.manager->LevelUp();
    EXPECT_FALSE(level.cardPanel->cardSelectOpen);
    EXPECT_FALSE(level.manager->ChoiceOpen());
    EXPECT_TRUE(log.Contains("SkillManager.LevelUp: 1 skill(s) to offer", engine::LogLevel::Error));
}

TEST_F(SkillManagerTest, EveryPlayerLevelUpOpensTheCardChoice) {
    AddSkills(3);
    auto* experience = engine::CreateObject("Level Up", &level.level->GetTransform())
                           ->AddComponent<LevelUpController>();
    // The registry entry is set before the step in which the controller starts.
    level.registry->LevelUpController = experience;
    level.Step(); // it starts and takes the skill manager from the registry
    EXPECT_EQ(experience->skillManager, level.manager);
    // One point is not enough for a level; the second completes it and opens the cards.
    experience->ExpAdded(1.0f);
    EXPECT_FALSE(level.cardPanel->cardSelectOpen);
    experience->ExpAdded(1.0f);
    EXPECT_EQ(experience->levelCounter, 2);
    EXPECT_TRUE(level.cardPanel->cardSelectOpen);
    EXPECT_NE(level.Left(), level.Right());
}

TEST_F(SkillManagerTest, TestTakesTheTargetSkill) {
    AddSkills(2);
    // Test() has the same effect as a first pick: the skill becomes active and uses a slot.
    level.manager->TargetSkill = skills[1];
    level.manager->Test();
    EXPECT_TRUE(skills[1]->Active);
    EXPECT_EQ(level.manager->skillCounter, 1);
}

TEST_F(SkillManagerTest, CoolDownPercentUpdateSetsTheSharedPercent) {
    level.manager->CoolDownPercentUpdate(12.5f);
    EXPECT_FLOAT_EQ(level.manager->CoolDownPercent, 12.5f);
}

} // namespace
} // namespace Kel::Bowline

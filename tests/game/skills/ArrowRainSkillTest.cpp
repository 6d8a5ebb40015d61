/*
 * Follows a skill that fires salvos of arrows at the field, from the moment it is taken until it
 * is switched off or destroyed. The ArrowRainSkill keeps cooldown and damage, its
 * ArrowRainController slides out, fires the grid and slides back, and FieldSkillLevel supplies the
 * scene, the flying arrows and the count of salvo sounds. A salvo leaves about half a second after
 * its slide begins, so many tests run 0.54 s before they look at the arrows.
 */
#include "game/skills/ArrowRainSkill.h"

#include "FieldSkillLevel.h"

#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/skills/ArrowRainController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace Kel::Bowline {
namespace {

constexpr engine::Vector3 RainPlace{-4.0f, 0.0f, -3.0f};

class ArrowRainSkillTest : public ::testing::Test {
protected:
    // `updates` are the damage steps: the first is added as the skill is taken, so the default of
    // one zero step leaves the damage as it is. SkillTime is set before Take, because the first
    // cooldown starts there.
    ArrowRainSkill* TakeRain(float skillTime = 4.0f, std::vector<float> updates = {0.0f}) {
        ArrowRainSkill* skill = level.AddRain(RainPlace, std::move(updates));
        skill->SkillTime = skillTime;
        level.Take(*skill);
        return skill;
    }
    // Counts salvos by their sound, one for a whole salvo and not one per arrow.
    std::size_t Salvos() const { return level.Played("rain_salvo"); }

    Testing::FieldSkillLevel level;
};

TEST_F(ArrowRainSkillTest, ASalvoSlidesOutFiresItsGridAtOnceWithShorterFlightsAndSlidesBack) {
    ArrowRainSkill* skill = TakeRain();
    ArrowRainController* emitter = skill->arrowRainController.Get();
    EXPECT_TRUE(emitter->Owner().ActiveInHierarchy());
    // Together with the 0.24 s below, this brackets the shot between 0.3 and 0.54 s after the
    // taking.
    level.Run(0.3f);
    EXPECT_EQ(Salvos(), 0u) << "still sliding to its firing place";
    EXPECT_GT(emitter->salvoParent->Position().y, RainPlace.y);
    level.Run(0.24f);
    ASSERT_EQ(Salvos(), 1u);
    const std::vector<ArrowController*> arrows = level.FlyingArrows();
    ASSERT_EQ(arrows.size(), 20u) << "four columns, five lines";
    std::multiset<int> lines;
    std::set<int> flights;
    for (ArrowController* arrow : arrows) {
        // The hop lasts the arrow's own flight, shortened by (5 - line) x 0.05 s.
        const float shortened = arrow->jumpTime - arrow->jumpTween.Duration();
        const int line = 5 - static_cast<int>(shortened / 0.05f + 0.5f);
        lines.insert(line);
        // Whole milliseconds, because floats that differ in the last digit would count as
        // different flights in the set.
        flights.insert(static_cast<int>(shortened * 1000.0f + 0.5f));
    }
    for (int line = 0; line < 5; ++line)
        EXPECT_EQ(lines.count(line), 4u) << "line " << line;
    EXPECT_EQ(flights, (std::set<int>{50, 100, 150, 200, 250}));
    EXPECT_GT(emitter->targetSkinnedMeshRenderer->GetBlendShapeWeight(0), 50.0f)
        << "the bow is drawn as the salvo leaves";

    level.Run(1.2f);
    EXPECT_FLOAT_EQ(emitter->targetSkinnedMeshRenderer->GetBlendShapeWeight(0), 0.0f);
    EXPECT_NEAR(engine::Vector3::Distance(emitter->salvoParent->Position(), RainPlace), 0.0f, 0.01f)
        << "back at rest";
}

TEST_F(ArrowRainSkillTest, LinesLandFurtherDownTheFieldAndEachSalvoStartsFromTheFirstLine) {
    ArrowRainSkill* skill = TakeRain(2.0f);
    ArrowRainController* emitter = skill->arrowRainController.Get();
    // Just after the first shot, with its 20 arrows in the air; the cooldown of 2 s keeps the
    // second salvo away until they have landed.
    level.Run(0.54f);
    ASSERT_EQ(level.FlyingArrows().size(), 20u);
    const engine::Vector3 firstLine = emitter->cloumntStartPoint;
    EXPECT_NEAR(firstLine.z, 7.0f, 0.001f) << "where the emitter found its landing points";
    level.Run(1.5f); // every arrow has landed
    std::set<int> landed;
    for (ArrowController* arrow :
         level.game.level.archers.harness.runtime.Scenes().FindAll<ArrowController>())
        landed.insert(static_cast<int>(arrow->GetTransform().Position().z + 0.5f));
    // Lines lie 5 units apart, so from 7 they land at z 7, 12, 17, 22 and 27.
    for (int line = 0; line < 5; ++line)
        EXPECT_TRUE(landed.contains(static_cast<int>(firstLine.z + 5.0f * line + 0.5f)))
            << "line " << line;
    level.Run(0.2f); // the second salvo's slide has begun
    // The parent has moved on with the lines of the first salvo; unless it goes back, the second
    // salvo would land further down the field.
    EXPECT_EQ(emitter->cloumnParent->Position(), firstLine);
}

TEST_F(ArrowRainSkillTest, AFractionalLineCountFiresItsPartialLine) {
    ArrowRainSkill* skill = level.AddRain(RainPlace);
    skill->arrowRainController->lineArrowCount = 4.5f;
    level.Take(*skill);
    level.Run(0.54f);
    std::set<int> shortened;
    for (ArrowController* arrow : level.FlyingArrows())
        shortened.insert(
            static_cast<int>((arrow->jumpTime - arrow->jumpTween.Duration()) * 1000.0f + 0.5f));
    EXPECT_EQ(level.FlyingArrows().size(), 20u);
    EXPECT_EQ(shortened, (std::set<int>{25, 75, 125, 175, 225}));
}

TEST_F(ArrowRainSkillTest, SalvosRepeatOncePerCooldownReadAfreshEachTime) {
    ArrowRainSkill* skill = TakeRain(4.0f);
    level.Run(0.6f);
    EXPECT_EQ(Salvos(), 1u) << "the first comes as the skill is taken";
    level.Run(3.6f); // the cooldown ended at 4 s; the next salvo slides out
    EXPECT_EQ(Salvos(), 1u);
    // 4.6 s in total: the second slide began at 4 s and fired about half a second later.
    level.Run(0.4f);
    EXPECT_EQ(Salvos(), 2u);
    level.manager->CoolDownPercentUpdate(50.0f); // the running cooldown keeps its 4 s
    // 8.4 s in total. The cooldown that runs from 4 to 8 s keeps its length, so the third salvo is
    // due at 8.5 s.
    level.Run(3.8f);
    EXPECT_EQ(Salvos(), 2u);
    level.Run(0.2f);
    EXPECT_EQ(Salvos(), 3u) << "at 8.5 s";
    // 10.4 s in total. The cooldown read at 8 s is half of 4 s, so the next slide starts at 10 s
    // and fires at 10.5 s.
    level.Run(1.8f);
    EXPECT_EQ(Salvos(), 3u);
    level.Run(0.2f);
    EXPECT_EQ(Salvos(), 4u) << "half the cooldown: 10.5 s";
    EXPECT_TRUE(skill->Ready);
}

TEST_F(ArrowRainSkillTest, AnUpgradeRaisesTheNextSalvosDamageAndArrowsInFlightKeepTheirs) {
    ArrowRainSkill* skill = TakeRain(2.0f, {10.0f, 5.0f});
    EXPECT_FLOAT_EQ(skill->damage, 12.0f) << "the default 2 and the first step";
    level.Run(0.54f);
    const std::vector<ArrowController*> first = level.FlyingArrows();
    ASSERT_FALSE(first.empty());
    EXPECT_FLOAT_EQ(first.front()->ArrowBaseDamage, 12.0f);
    // Raises the damage from 12 to 17 by the second step, while the first salvo is in the air: an
    // arrow takes its damage when it is fired.
    level.manager->SkillActive(*skill); // taken already: a level
    EXPECT_FLOAT_EQ(skill->damage, 17.0f);
    EXPECT_FLOAT_EQ(first.front()->ArrowBaseDamage, 12.0f) << "already flying";
    // 2.54 s in total, just after the second shot. The first salvo has landed by then, so
    // FlyingArrows gives only new arrows.
    level.Run(2.0f);
    const std::vector<ArrowController*> second = level.FlyingArrows();
    ASSERT_FALSE(second.empty());
    EXPECT_FLOAT_EQ(second.front()->ArrowBaseDamage, 17.0f);
}

TEST_F(ArrowRainSkillTest, RainArrowsHurtTheEnemiesTheyTouch) {
    ArrowRainSkill* skill = level.AddRain(RainPlace, {0.0f});
    // Set before the taking, which adds the zero step and leaves 25.
    skill->damage = 25.0f;
    ArrowRainController* emitter = skill->arrowRainController.Get();
    const engine::Vector3 landing = emitter->cloumnShotPositions[0]->Position();
    // Stands on a landing point of the first line, so that an arrow is certain to come down on it.
    LowEnemy* enemy = level.Enemy(landing);
    level.Take(*skill);
    level.Run(2.0f);
    // The exact value also shows that the enemy was hurt once and not by several arrows.
    EXPECT_FLOAT_EQ(enemy->Health, 1000.0f - 25.0f);
}

// Ending the level mid-slide, or switching the skill off, stops the salvos for good.
TEST_F(ArrowRainSkillTest, TheSalvosEndWithTheSkill) {
    ArrowRainSkill* skill = TakeRain(1.0f);
    level.Run(0.3f);
    // In the middle of the first slide, before anything was fired: neither this salvo nor those of
    // the following 3 s may come.
    skill->Owner().SetActive(false);
    level.Run(3.0f);
    EXPECT_EQ(Salvos(), 0u);
    EXPECT_TRUE(level.FlyingArrows().empty());

    ArrowRainSkill* other = TakeRain(1.0f);
    // The first salvo is out and the second is sliding, as its cooldown ended at 1 s, so the
    // destruction comes in mid-slide too.
    level.Run(1.2f);
    const std::size_t before = Salvos();
    EXPECT_GE(before, 1u);
    engine::DestroyNow(&other->Owner());
    level.Run(3.0f);
    EXPECT_EQ(Salvos(), before);
}

} // namespace
} // namespace Kel::Bowline

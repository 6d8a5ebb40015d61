/*
 * Tests the arrow skills that ride on a volley: which one is borrowed, when it recharges and what
 * it does on impact. Take puts a skill into the level through the manager, Aim borrows the
 * earliest charged one, and SkillFired starts its cooldown, which fills and empties the image of a
 * menu slot. Impact tests skip the volley and call SkillAction directly, with a point for a strike
 * or landing and with a target for a direct hit. HurtEnemy records the harm without acting on it.
 */
#include "game/skills/ElementalArrowSkill.h"

#include "SkillLevel.h"

#include "engine/physics/BoxCollider.h"
#include "game/TestLevelParts.h"
#include "game/archery/ArrowTarget.h"
#include "game/skills/BombArrow.h"
#include "game/skills/FireArrow.h"
#include "game/skills/LightningArrow.h"

#include <gtest/gtest.h>

#include <vector>

namespace Kel::Bowline {
namespace {

// Used both for the enemy bodies and for the strike's layer mask; if the two differed, the strike
// would find nobody.
constexpr int EnemyLayer = 8;

// An enemy body that keeps the harm done to it.
class HurtEnemy : public ArrowTarget {
public:
    std::vector<float> hits;
    std::vector<engine::Vector3> from;
    int burns = 0;
    float burnDamage = 0.0f;
    std::int32_t burnTicks = 0;

    void ArrowContact(engine::Transform&, float) override {}
    // Keeps every call in order, so comparing hits with a one-element vector also proves that the
    // enemy was hit exactly once.
    void Damage(float damageValue, engine::Vector3 point) override {
        hits.push_back(damageValue);
        from.push_back(point);
    }
    engine::Transform* GetPreciseTarget() override { return nullptr; }
    void ContinuousDamageAction(float damage, float, std::int32_t ticks,
                                Managers::Pool::PoolID) override {
        ++burns;
        burnDamage = damage;
        burnTicks = ticks;
    }
};

class ElementalArrowsTest : public ::testing::Test {
protected:
    // The skill time and steps are set before SkillActive because taking a skill applies its first
    // step. Steps of 0 leave the numbers as given, so a 10 s cooldown stays 10 s.
    template <class T>
    T* Take(const char* name, float skillTime = 10.0f) {
        auto* skill = level.AddSkill<T>(name);
        skill->SkillTime = skillTime;
        skill->Update1Values = {0};
        skill->Update2Values = {0};
        level.manager->SkillActive(*skill);
        return skill;
    }
    HurtEnemy* Enemy(engine::Vector3 at) {
        // Kel:: is needed because a plain Testing here would find Kel::Bowline::Testing, the
        // namespace of SkillLevel.
        engine::BoxCollider* body = Kel::Testing::MakeEnemyBody(at, EnemyLayer);
        return body->Owner().AddComponent<HurtEnemy>();
    }
    // Pressing to aim borrows a skill; releasing fires the volley.
    Skills* Aim() { return level.arrows->GetArrowSkills(); }
    void Run(float seconds) { level.Step(0.02f, static_cast<int>(seconds / 0.02f + 0.5f)); }

    Testing::SkillLevel level;
};

TEST_F(ElementalArrowsTest, EachVolleyCarriesTheEarliestChargedSkillAndFiredOnesRecharge) {
    FireArrow* fire = Take<FireArrow>("Fire");
    BombArrow* bomb = Take<BombArrow>("Bomb");
    EXPECT_TRUE(fire->Ready) << "charged at once when taken";
    EXPECT_FLOAT_EQ(fire->TargetProgressImage->FillAmount(), 0.0f);

    EXPECT_EQ(Aim(), fire);
    fire->SkillFired();
    EXPECT_EQ(Aim(), bomb) << "fire cools down, bomb rides";
    bomb->SkillFired();
    EXPECT_EQ(Aim(), nullptr) << "both cooling: a plain volley";
    Run(5.0f);
    // The fill runs from 1 down to 0, so 5 s into a 10 s cooldown it stands at one half.
    EXPECT_NEAR(fire->TargetProgressImage->FillAmount(), 0.5f, 0.02f);
    Run(5.1f);
    EXPECT_TRUE(fire->Ready);
    EXPECT_EQ(Aim(), fire);
}

TEST_F(ElementalArrowsTest, TheCooldownStartsOnlyWhenTheVolleyIsFired) {
    LightningArrow* lightning = Take<LightningArrow>("Lightning", 2.0f);
    ASSERT_EQ(Aim(), lightning);
    // The hold lasts longer than the whole 2 s cooldown, so a recharge that began at the aiming
    // would already be over.
    Run(5.0f); // a long hold
    EXPECT_FALSE(lightning->Ready);
    lightning->SkillFired();
    Run(1.9f);
    EXPECT_FALSE(lightning->Ready);
    Run(0.2f);
    EXPECT_TRUE(lightning->Ready);
}

TEST_F(ElementalArrowsTest, TheSharedCooldownPercentShortensTheRecharge) {
    BombArrow* bomb = Take<BombArrow>("Bomb");
    // Set after the taking, so the percent has to be read later than that: 10 s less 20 % is 8 s,
    // bracketed by checks at 7.9 s and 8.1 s.
    level.manager->CoolDownPercent = 20.0f;
    Aim();
    bomb->SkillFired();
    Run(7.9f);
    EXPECT_FALSE(bomb->Ready);
    Run(0.2f);
    EXPECT_TRUE(bomb->Ready) << "10 s less a fifth";
}

TEST_F(ElementalArrowsTest, AnAreaStrikeHurtsEveryEnemyColliderWithinTheRadius) {
    HurtEnemy* left = Enemy({-1.0f, 0.0f, 10.0f});
    HurtEnemy* right = Enemy({1.0f, 0.0f, 10.0f});
    // Five units from the strike's centre is outside the radius, while the other two stand one
    // unit from it.
    HurtEnemy* far = Enemy({5.0f, 0.0f, 10.0f});
    LightningArrow* lightning = Take<LightningArrow>("Lightning");
    lightning->targetLayerMask = engine::LayerMask::Of({EnemyLayer});
    lightning->damage = 80.0f;
    level.Step();
    lightning->SkillAction(engine::Vector3{0.0f, 0.0f, 10.0f});
    EXPECT_EQ(left->hits, std::vector<float>{80.0f});
    EXPECT_EQ(right->hits, std::vector<float>{80.0f});
    EXPECT_TRUE(far->hits.empty());
    ASSERT_EQ(left->from.size(), 1u);
    EXPECT_EQ(left->from[0], (engine::Vector3{0.0f, 0.0f, 10.0f})) << "thrown away from the strike";
}

TEST_F(ElementalArrowsTest, AFireArrowSetsTheEnemyItHitsOnFire) {
    HurtEnemy* enemy = Enemy({0.0f, 0.0f, 10.0f});
    FireArrow* fire = Take<FireArrow>("Fire");
    fire->damage = 7.0f;
    fire->damageRepeatCount = 4;
    fire->SkillAction(*enemy);
    EXPECT_EQ(enemy->burns, 1);
    EXPECT_FLOAT_EQ(enemy->burnDamage, 7.0f);
    EXPECT_EQ(enemy->burnTicks, 4);
    fire->SkillAction(engine::Vector3{0.0f, 0.0f, 10.0f});
    EXPECT_TRUE(enemy->hits.empty()) << "landing on the ground does nothing";
}

// A level that ends mid-cooldown used to leave the fill running on the menu's slot, fighting
// the next level's skill for it.
TEST_F(ElementalArrowsTest, ACooldownEndsWithItsLevelAndLeavesTheSlotToTheNextLevel) {
    BombArrow* bomb = Take<BombArrow>("Bomb");
    Aim();
    bomb->SkillFired();
    Run(2.0f);
    // The slot belongs to the menu, so this pointer stays good after the level and its skills are
    // destroyed.
    engine::Image* slot = level.skillPanel->SkillSymbols[0]->SkillProgressImage.Get();
    engine::DestroyNow(level.level);
    level.Step();

    // Replaces level.manager and level.arrows, which Take and Aim use from here on.
    level.BuildLevel();
    level.Step();
    FireArrow* fire = Take<FireArrow>("Fire", 4.0f);
    EXPECT_EQ(fire->TargetProgressImage, slot) << "the new level's first skill takes slot 0";
    Aim();
    fire->SkillFired();
    // One second of 4 leaves 0.75. The old 10 s cooldown would be 3 s in and show 0.7, outside the
    // tolerance.
    Run(1.0f);
    EXPECT_NEAR(slot->FillAmount(), 0.75f, 0.02f) << "only the new level's cooldown drives it";
    Run(9.0f);
    EXPECT_FLOAT_EQ(slot->FillAmount(), 0.0f);
    EXPECT_TRUE(fire->Ready);
}

} // namespace
} // namespace Kel::Bowline

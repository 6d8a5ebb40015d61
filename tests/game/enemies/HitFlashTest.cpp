/*
 * Checks how an enemy's body shows a hit and a death. Damage swaps the mesh's material for the
 * flash's bright one, HitFlash puts the living one back after a moment, and a death puts the dead
 * material in and sets off a burst of particles. The fixture wires flash and burst to one spawned
 * enemy, and the tests compare which material the mesh holds at a given time. Enemy and flash
 * share that material slot, so the order of hit, death and reuse is what matters here.
 */
#include "game/enemies/HitFlash.h"

#include "EnemyLevel.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace Kel::Bowline {
namespace {

using Testing::EnemyLevel;

constexpr engine::Vector3 NoSource{0.0f, 0.0f, 0.0f};
// Given to both the living material and the burst, so the particles can be compared with the
// body's colour exactly.
constexpr engine::Color Living{0.2f, 0.6f, 0.36f, 1.0f};

/// An enemy standing in the field with the flash of a hit and the burst of its death.
class HitFlashTest : public ::testing::Test {
protected:
    HitFlashTest() {
        level.living->SetColour(Living);
        enemy = level.AddEnemy({0.0f, 0.0f, 10.0f});
        // Enemy and flash must know each other: Damage reaches the flash through hitFlash, and the
        // flash reaches the body through `enemy`.
        flash = enemy->Owner().AddComponent<HitFlash>();
        flash->enemy = enemy;
        flash->flashMaterial = bright;
        // The idle state between hits; the flash switches itself on for a hit and off again at its
        // end.
        flash->SetEnabled(false);
        enemy->hitFlash = flash;

        engine::SceneObject* holder = engine::CreateObject("DeathBurst", &enemy->GetTransform());
        burst = holder->AddComponent<engine::ParticleSystem>();
        engine::ParticleSystem::Settings settings;
        settings.playOnEnable = false;
        settings.looping = false;
        settings.duration = 0.1f;
        // With no steady emission, the particles are exactly the deathBurstCount of 12 set below.
        settings.emissionRate = 0.0f;
        settings.startLifetime = {0.3f, 0.5f};
        settings.startColour = Living;
        // Lets the burst switch its own object off after the last particle, which the death test
        // relies on.
        settings.disableWhenDone = true;
        burst->SetSettings(settings);
        holder->SetActive(false);
        enemy->deathBurst = burst;
        enemy->deathBurstCount = 12;

        // Comes after the wiring, so this life starts with flash and burst in place. After 0.5 s
        // the enemy is past its 0.1 s hidden, and its walk is still more than a second away.
        enemy->SpawnAndMove({0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, EnemyLevel::AttackLineZ}, {});
        level.Run(0.5f); // appeared, not yet walking
    }

    // Comparing these shared pointers compares identity, so a check asks which material is on the
    // body, not what colour it has.
    const std::shared_ptr<engine::Material>& Shown() const {
        return enemy->targetMeshRenderers[0]->GetMaterial();
    }

    // Owns the scene in which the enemy, the flash and the burst live; the raw pointers below only
    // refer to them and must not be deleted.
    EnemyLevel level;
    std::shared_ptr<engine::Material> bright = std::make_shared<engine::Material>("Flash");
    LowEnemy* enemy = nullptr;
    HitFlash* flash = nullptr;
    engine::ParticleSystem* burst = nullptr;
};

TEST_F(HitFlashTest, AHitItLivesThroughFlashesTheBodyForAMomentThenItsColourIsBack) {
    ASSERT_EQ(Shown(), level.living);
    EXPECT_FALSE(flash->IsActiveAndEnabled()) << "idle, it takes no frames";
    enemy->Damage(10.0f, NoSource);
    EXPECT_EQ(Shown(), bright);
    EXPECT_TRUE(flash->IsFlashing());
    level.Run(0.06f);
    EXPECT_EQ(Shown(), bright) << "still within the flash";
    // 0.06 s after the hit the flash still shows and after 0.1 s it is over, so its length lies in
    // between.
    level.Run(0.04f);
    EXPECT_EQ(Shown(), level.living);
    EXPECT_FALSE(flash->IsFlashing());
    EXPECT_FALSE(flash->IsActiveAndEnabled()) << "off again until the next hit";

    // Again, and a hit during a flash draws it out to a full flash from then.
    enemy->Damage(10.0f, NoSource);
    level.Run(0.06f);
    enemy->Damage(10.0f, NoSource);
    // 0.12 s after the first of these hits, when its own flash would be over, but only 0.06 s
    // after the second.
    level.Run(0.06f);
    EXPECT_EQ(Shown(), bright);
    level.Run(0.04f);
    EXPECT_EQ(Shown(), level.living);
}

TEST_F(HitFlashTest, TheFlashRunsOnRealTimeSoItEndsWhileTheGameIsStopped) {
    enemy->Damage(10.0f, NoSource);
    // Stopped in the middle of the flash; a flash counted in game time would stay on the body for
    // as long as the game stands.
    level.archers.harness.runtime.GetTime().SetTimeScale(0.0f);
    level.Run(0.1f);
    EXPECT_EQ(Shown(), level.living);
    level.archers.harness.runtime.GetTime().SetTimeScale(1.0f);
}

TEST_F(HitFlashTest, AKillingHitShowsTheDeathAndAFlashEndingOnADeadBodyLeavesItGray) {
    enemy->Damage(10.0f, NoSource);
    enemy->Damage(500.0f, NoSource); // killed during the flash
    EXPECT_FALSE(enemy->Live);
    EXPECT_EQ(Shown(), level.dead) << "death shows at once";
    level.Run(0.1f);
    EXPECT_EQ(Shown(), level.dead) << "the flash's end does not bring the living colour back";

    // Dies of its very first hit, so no earlier flash can be running when its flash is checked.
    LowEnemy* other = level.AddEnemy({3.0f, 0.0f, 10.0f});
    auto* otherFlash = other->Owner().AddComponent<HitFlash>();
    otherFlash->enemy = other;
    otherFlash->flashMaterial = bright;
    other->hitFlash = otherFlash;
    other->Damage(500.0f, NoSource);
    EXPECT_EQ(other->targetMeshRenderers[0]->GetMaterial(), level.dead);
    EXPECT_FALSE(otherFlash->IsFlashing()) << "a killing hit does not flash";
}

TEST_F(HitFlashTest, AnEnemyTakenBackDuringAFlashComesOutInItsOwnColour) {
    enemy->Damage(10.0f, NoSource);
    // Switching the enemy off cuts the flash short, before it could put the living material back
    // by itself; the next life must still begin with it.
    enemy->Owner().SetActive(false);
    EXPECT_FALSE(flash->IsFlashing());
    enemy->Owner().SetActive(true);
    enemy->SpawnAndMove({0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, EnemyLevel::AttackLineZ}, {});
    level.Run(0.5f);
    EXPECT_EQ(Shown(), level.living);
    enemy->Damage(10.0f, NoSource);
    EXPECT_EQ(Shown(), bright) << "and flashes at its next hit";
}

TEST_F(HitFlashTest, ADeathBurstsInTheBodysColourAndTheBurstSwitchesItselfOff) {
    EXPECT_FALSE(burst->Owner().ActiveSelf()) << "off while the enemy lives";
    enemy->Damage(500.0f, NoSource);
    ASSERT_TRUE(burst->Owner().ActiveInHierarchy());
    ASSERT_EQ(burst->ParticleCount(), 12u);
    for (const engine::ParticleSystem::Particle& particle : burst->Particles())
        EXPECT_EQ(burst->ColourOf(particle), Living);
    // The longest particle lives 0.5 s, so the last is gone by now.
    level.Run(0.6f);
    EXPECT_FALSE(burst->Owner().ActiveSelf()) << "its bits are gone and so is its frame work";

    // The next life starts with the burst off, wherever the last one left it.
    level.Run(1.0f); // back to the pool
    enemy->Owner().SetActive(true);
    // Switched on by hand, so that only SpawnAndMove can be what turns it off.
    burst->Owner().SetActive(true);
    enemy->SpawnAndMove({0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, EnemyLevel::AttackLineZ}, {});
    EXPECT_FALSE(burst->Owner().ActiveSelf());
}

} // namespace
} // namespace Kel::Bowline

#include "GameContentLevel.h"

#include "engine/audio/RecordingAudioDevice.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include "presentation/LightningBolt.h"
#include "services/PoolID.h"
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace content {
namespace {

using Kel::Managers::Pool::PoolID;

// A type of this file, so that the parameter prints as its pool kind's name.
struct Effect {
    PoolID kind;
};

void PrintTo(Effect effect, std::ostream* out) {
    *out << Kel::Managers::Pool::PoolIDName(effect.kind);
}

class EffectTemplatesTest : public ::testing::TestWithParam<Effect> {};

// Every hit, blast and lightning takes an effect from its pool; one that never came back
// would make the pool grow by one object per hit for the whole level.
TEST_P(EffectTemplatesTest, AOneShotEffectGoesBackToItsPoolOnceItsPuffIsOver) {
    Testing::GameContentLevel level;
    const PoolID kind = GetParam().kind;
    const std::size_t idle = level.pools->IdleCount(kind);
    ASSERT_GT(idle, 0u);
    engine::SceneObject* effect = level.pools->GetParticleById(
        kind, engine::Vector3{0.0f, 1.0f, 5.0f}, engine::Vector3::One(), nullptr);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(level.pools->IdleCount(kind), idle - 1);
    level.Run(0.1f);
    EXPECT_TRUE(effect->ActiveSelf()) << "still showing its puff";
    level.Run(2.0f);
    EXPECT_FALSE(effect->ActiveSelf());
    EXPECT_EQ(level.pools->IdleCount(kind), idle);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EffectTemplatesTest,
                         ::testing::Values(Effect{PoolID::ArrowHit}, Effect{PoolID::FireArrowHit},
                                           Effect{PoolID::BombExplosion},
                                           Effect{PoolID::FireExplosion},
                                           Effect{PoolID::Lightning}),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

// The strikes of the elemental arrows must read apart at a glance and by ear.
TEST(EffectLooksTest, TheStrikesDifferInColourAndSizeAndSoundWhenHandedOut) {
    Testing::GameContentLevel level;
    engine::RecordingAudioDevice* device = level.level.audioDevice;
    ASSERT_NE(device, nullptr);
    const std::size_t quiet = device->Plays().size();
    EXPECT_EQ(quiet, 0u) << "filling the pools makes no sound";
    const PoolID kinds[] = {PoolID::BombExplosion, PoolID::Lightning, PoolID::FireArrowHit};
    std::vector<engine::ParticleSystem::Settings> looks;
    for (PoolID kind : kinds) {
        engine::SceneObject* effect = level.pools->GetParticleById(
            kind, engine::Vector3{0.0f, 0.0f, 8.0f}, engine::Vector3::One(), nullptr);
        ASSERT_NE(effect, nullptr);
        looks.push_back(effect->GetComponent<engine::ParticleSystem>()->GetSettings());
    }
    EXPECT_EQ(device->Plays().size(), std::size(kinds)) << "one sound for each strike";
    for (std::size_t i = 0; i < looks.size(); ++i)
        for (std::size_t j = i + 1; j < looks.size(); ++j) {
            const engine::Color a = looks[i].startColour;
            const engine::Color b = looks[j].startColour;
            EXPECT_GT(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 0.2f)
                << PoolIDName(kinds[i]) << " and " << PoolIDName(kinds[j]);
        }
    EXPECT_GT(looks[0].startSize.max, looks[2].startSize.max) << "the blast is the biggest";
    EXPECT_LT(looks[1].gravity, -20.0f) << "lightning shoots up as a column";
}

// Found by name among the effect's parts.
engine::SceneObject* Part(engine::SceneObject& effect, const std::string& name) {
    for (std::size_t i = 0; i < effect.GetTransform().ChildCount(); ++i)
        if (effect.GetTransform().GetChild(i)->Owner().Name() == name)
            return &effect.GetTransform().GetChild(i)->Owner();
    return nullptr;
}

// A blast is a fireball with smoke and a boom; lightning a bolt from the sky with a flash
// and a crack. Each has what the other lacks.
TEST(EffectLooksTest, ABombBlastsWithSmokeAndLightningStrikesAsABoltEachWithItsOwnSound) {
    Testing::GameContentLevel level;
    engine::RecordingAudioDevice* device = level.level.audioDevice;
    const engine::Vector3 at{0.0f, 0.0f, 8.0f};
    engine::SceneObject* blast =
        level.pools->GetParticleById(PoolID::BombExplosion, at, engine::Vector3::One(), nullptr);
    engine::SceneObject* strike =
        level.pools->GetParticleById(PoolID::Lightning, at, engine::Vector3::One(), nullptr);
    ASSERT_TRUE(blast && strike);
    ASSERT_EQ(device->Plays().size(), 2u);
    EXPECT_EQ(device->Plays()[0].clipName, "bomb_blast");
    EXPECT_EQ(device->Plays()[1].clipName, "lightning_crack");

    // The blast burns orange into red.
    const auto& fire = blast->GetComponent<engine::ParticleSystem>()->GetSettings();
    EXPECT_GT(fire.startColour.r, 0.9f);
    EXPECT_LT(fire.startColour.b, 0.4f);
    ASSERT_TRUE(fire.endColour);
    EXPECT_GT(fire.endColour->r, 2.0f * fire.endColour->g);
    engine::SceneObject* smoke = Part(*blast, "Smoke");
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(Part(*strike, "Smoke"), nullptr);
    EXPECT_EQ(Part(*blast, "Bolt"), nullptr);
    engine::SceneObject* bolt = Part(*strike, "Bolt");
    ASSERT_NE(bolt, nullptr);

    level.Step();
    // Dark, big and rising.
    const auto* puffs = smoke->GetComponent<engine::ParticleSystem>();
    level.Run(0.1f);
    ASSERT_GT(puffs->ParticleCount(), 0u);
    for (const auto& puff : puffs->Particles()) {
        const engine::Color c = puffs->ColourOf(puff);
        EXPECT_LT(c.r + c.g + c.b, 1.2f);
        EXPECT_NEAR(c.r, c.b, 0.1f) << "gray";
    }
    EXPECT_LT(puffs->GetSettings().gravity, 0.0f);
    EXPECT_GT(puffs->GetSettings().startSize.max, fire.startSize.max);

    // The bolt reaches down from high above onto the strike, blue-white, and is soon gone.
    const auto* line = bolt->GetComponent<engine::LineRenderer>();
    const auto* lightning = bolt->GetComponent<Kel::Utility::LightningBolt>();
    ASSERT_TRUE(line && lightning);
    const std::vector<engine::Vector3> points = line->WorldPositions();
    ASSERT_GE(points.size(), 3u);
    EXPECT_GT(points.front().y - at.y, 5.0f);
    EXPECT_LT(engine::Vector3::Distance(points.back(), at), 1e-4f);
    EXPECT_GT(line->Colour().b, 0.95f);
    EXPECT_GT(line->Colour().r + line->Colour().g, 1.5f);
    level.Run(0.3f);
    EXPECT_EQ(line->Colour().a, 0.0f);
    EXPECT_TRUE(strike->ActiveSelf()) << "its sparks still fly";
}

// A money pickup twinkles as soon as it is out, and stops when it goes back.
TEST(EffectLooksTest, AMoneyPickupGlints) {
    Testing::GameContentLevel level;
    engine::SceneObject* coin = level.Take(PoolID::Dollar, {0.0f, 0.0f, 6.0f});
    ASSERT_NE(coin, nullptr);
    engine::SceneObject* glint = Part(*coin, "Glint");
    ASSERT_NE(glint, nullptr);
    const auto* sparks = glint->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(sparks, nullptr);
    level.Step();
    EXPECT_GT(sparks->ParticleCount(), 0u) << "at once";
    std::size_t seen = 0;
    for (int frame = 0; frame < 100; ++frame) {
        level.Step();
        seen += sparks->ParticleCount() > 0 ? 1 : 0;
        for (const auto& spark : sparks->Particles()) {
            const engine::Color c = sparks->ColourOf(spark);
            EXPECT_GT(c.r, 0.95f);
            EXPECT_GT(c.g, 0.75f) << "white into gold";
            EXPECT_LT(engine::Vector3::Distance(sparks->WorldPosition(spark),
                                                glint->GetTransform().Position()),
                      0.5f)
                << "on the coin";
        }
    }
    EXPECT_GT(seen, 60u) << "it keeps twinkling";
    coin->SetActive(false);
    EXPECT_EQ(sparks->ParticleCount(), 0u);
}

} // namespace
} // namespace content

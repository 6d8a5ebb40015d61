#include "GameContentLevel.h"

#include "engine/audio/RecordingAudioDevice.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include "services/PoolID.h"
#include <cmath>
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

} // namespace
} // namespace content

#include "GameContentLevel.h"

#include "engine/scene/SceneObject.h"
#include "services/PoolID.h"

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

} // namespace
} // namespace content

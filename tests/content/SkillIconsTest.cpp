#include "content/SkillIcons.h"

#include "engine/render/PixelHash.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace content {
namespace {

using engine::testing::PixelHash;

// The pictures as they were first painted: a faster painter must give the same bits.
TEST(SkillIconsTest, EveryIconIsPaintedOnFirstUseExactlyAsDrawn) {
    struct Case {
        const char* name;
        std::uint64_t hash;
    };
    const Case cases[] = {
        {"skill_bomb", 0x67c4762b8a70f2bdull},      {"skill_fire", 0xa1c542e3880cf320ull},
        {"skill_lightning", 0xce710382a22adcf2ull}, {"skill_rain", 0x9b6fb7f208558b22ull},
        {"skill_turret", 0x1de2232e87232662ull},    {"skill_saw", 0xcc15044d130748ebull},
        {"skill_revive", 0x506c6721de215f81ull},    {"skill_cooldown", 0xd5cc5090c07eeaf2ull},
    };
    AssetSources sources;
    AddSkillIcons(sources);
    EXPECT_EQ(sources.sprites.size(), std::size(cases));
    for (const Case& icon : cases) {
        SCOPED_TRACE(icon.name);
        const auto found = sources.sprites.find(icon.name);
        ASSERT_NE(found, sources.sprites.end());
        const engine::Texture& texture = *found->second->GetTexture();
        EXPECT_FALSE(texture.IsPainted()) << "painted before anything looked at it";
        EXPECT_EQ(texture.Width(), 256);
        EXPECT_EQ(texture.Height(), 256);
        EXPECT_EQ(PixelHash(texture), icon.hash);
        EXPECT_TRUE(texture.IsPainted());
    }
}

} // namespace
} // namespace content

#include "content/UpgradeIcons.h"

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
TEST(UpgradeIconsTest, EveryIconIsPaintedOnFirstUseExactlyAsDrawn) {
    struct Case {
        const char* name;
        std::uint64_t hash;
    };
    const Case cases[] = {
        {"upgrade_archer", 0x9b09685525d1f885ull},
        {"upgrade_damage", 0xf0acb308c1468794ull},
        {"upgrade_income", 0x2019feafa36a6fd5ull},
    };
    AssetSources sources;
    AddUpgradeIcons(sources);
    EXPECT_EQ(sources.sprites.size(), std::size(cases));
    for (const Case& icon : cases) {
        SCOPED_TRACE(icon.name);
        const auto found = sources.sprites.find(icon.name);
        ASSERT_NE(found, sources.sprites.end());
        const engine::Texture& texture = *found->second->GetTexture();
        EXPECT_FALSE(texture.IsPainted()) << "painted before anything looked at it";
        EXPECT_EQ(texture.Width(), 128);
        EXPECT_EQ(texture.Height(), 128);
        EXPECT_EQ(PixelHash(texture), icon.hash);
        EXPECT_TRUE(texture.IsPainted());
    }
}

} // namespace
} // namespace content

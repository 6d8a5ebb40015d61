#include "content/UpgradeIcons.h"

#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace content {
namespace {

/// FNV-1a over the bits of every pixel: any change in any channel of any pixel shows.
std::uint64_t PixelHash(const engine::Texture& texture) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const engine::Color& pixel : texture.Pixels())
        for (float channel : {pixel.r, pixel.g, pixel.b, pixel.a}) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &channel, sizeof bits);
            for (int byte = 0; byte < 4; ++byte) {
                hash ^= (bits >> (8 * byte)) & 0xffu;
                hash *= 1099511628211ull;
            }
        }
    return hash;
}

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

#pragma once

#include "content/AssetSources.h"
#include "engine/render/PixelHash.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>

namespace content::Testing {

/// An icon by name and the hash of its pixels as they were first painted.
struct IconHash {
    const char* name;
    std::uint64_t hash;
};

/// `sources` holds exactly these icons, each `size` pixels square, left unpainted until its
/// pixels are asked for and then painted to the same bits: a faster painter must give them.
inline void ExpectPaintedOnFirstUse(const AssetSources& sources, std::span<const IconHash> icons,
                                    int size) {
    EXPECT_EQ(sources.sprites.size(), icons.size());
    for (const IconHash& icon : icons) {
        SCOPED_TRACE(icon.name);
        const auto found = sources.sprites.find(icon.name);
        ASSERT_NE(found, sources.sprites.end());
        const engine::Texture& texture = *found->second->GetTexture();
        EXPECT_FALSE(texture.IsPainted()) << "painted before anything looked at it";
        EXPECT_EQ(texture.Width(), size);
        EXPECT_EQ(texture.Height(), size);
        EXPECT_EQ(engine::testing::PixelHash(texture), icon.hash);
        EXPECT_TRUE(texture.IsPainted());
    }
}

} // namespace content::Testing

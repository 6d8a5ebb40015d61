/*
 * Asks a text cache for drawn strings and checks how long it keeps them and what tells one entry
 * from another. Time passes for the cache through EndFrame, so the first test plays many frames by
 * pairing Get calls with it. The second test draws one string in three styles within a single
 * frame.
 */
#include "WindowFixture.h"

#include "app/render/TextCache.h"

#include <gtest/gtest.h>

#include <string>

namespace app {
namespace {

using TextCacheTest = testing::WindowFixture;

TEST_F(TextCacheTest, KeepsWhatIsDrawnAndDropsWhatIsNotDrawnAnyMore) {
    std::string error;
    // The fixture has already set up the renderer, and the cache dies with the test body, before
    // TearDown destroys the renderer and the window.
    auto cache = TextCache::Create(error);
    ASSERT_TRUE(cache) << error;
    ASSERT_NE(cache->Get("Bowline", 32, true), nullptr);
    // A copy, so the texture can still be compared after the loop has dropped other entries.
    const TextCache::Piece title = *cache->Get("Bowline", 32, true);
    EXPECT_GT(title.width, title.height) << "a word is wider than it is tall";
    EXPECT_NE(title.texture, 0u);
    EXPECT_EQ(cache->Get("", 32, false), nullptr);

    // A counter shows a new number every frame while the title stays: only the strings drawn
    // lately are kept.
    for (int frame = 0; frame < 3 * TextCache::KeepFrames; ++frame) {
        ASSERT_NE(cache->Get("Bowline", 32, true), nullptr);
        ASSERT_NE(cache->Get(std::to_string(frame), 32, false), nullptr);
        cache->EndFrame();
    }
    // Were KeepFrames 10, the loop would draw 30 numbers and the title, 31 strings, of which at
    // most 12 may remain.
    EXPECT_LE(cache->Count(), static_cast<std::size_t>(TextCache::KeepFrames) + 2);
    EXPECT_EQ(cache->Get("Bowline", 32, true)->texture, title.texture)
        << "a string drawn every frame is never rendered again";
}

TEST_F(TextCacheTest, BoldAndSizeAreDifferentPictures) {
    std::string error;
    auto cache = TextCache::Create(error);
    ASSERT_TRUE(cache) << error;
    const TextCache::Piece regular = *cache->Get("Level 12", 30, false);
    const TextCache::Piece bold = *cache->Get("Level 12", 30, true);
    const TextCache::Piece large = *cache->Get("Level 12", 60, false);
    EXPECT_GT(bold.width, regular.width);
    EXPECT_GT(large.height, regular.height);
    EXPECT_NE(bold.texture, regular.texture);
}

} // namespace
} // namespace app

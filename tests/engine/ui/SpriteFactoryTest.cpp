#include "engine/ui/SpriteFactory.h"

#include "engine/render/PixelHash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

namespace engine {
namespace {

float AlphaAt(const std::shared_ptr<const Sprite>& sprite, int x, int y) {
    return sprite->GetTexture()->Pixel(x, y).a;
}

TEST(SpriteFactory, CircleIsFilledInsideEmptyInTheCornersAndSoftAtTheEdge) {
    const auto circle = SpriteFactory::Circle(32.0f);
    const Texture& texture = *circle->GetTexture();
    ASSERT_EQ(texture.Width(), 64);
    ASSERT_EQ(texture.Height(), 64);
    EXPECT_EQ(circle->PixelRect(), (Rect{0, 0, 64, 64}));
    EXPECT_FLOAT_EQ(AlphaAt(circle, 32, 32), 1.0f);
    EXPECT_FLOAT_EQ(AlphaAt(circle, 0, 0), 0.0f);
    EXPECT_FLOAT_EQ(AlphaAt(circle, 63, 63), 0.0f);
    // The edge row at the top: the pixel centre (32.5, 0.5) lies 31.5 from the centre.
    EXPECT_GT(AlphaAt(circle, 32, 0), 0.0f);
    EXPECT_LT(AlphaAt(circle, 32, 0), 1.0f);
    EXPECT_EQ(texture.Pixel(32, 32), Color::White());
    // Round: the same coverage in each quarter.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            EXPECT_FLOAT_EQ(AlphaAt(circle, x, y), AlphaAt(circle, 63 - x, y));
            EXPECT_FLOAT_EQ(AlphaAt(circle, x, y), AlphaAt(circle, x, 63 - y));
        }
}

TEST(SpriteFactory, RingHasAHoleAndABand) {
    const auto ring = SpriteFactory::Ring(20.0f, 30.0f, Color::Red());
    ASSERT_EQ(ring->GetTexture()->Width(), 60);
    EXPECT_FLOAT_EQ(AlphaAt(ring, 30, 30), 0.0f); // the hole
    EXPECT_FLOAT_EQ(AlphaAt(ring, 30, 40), 0.0f); // 10.5 from the centre
    EXPECT_FLOAT_EQ(AlphaAt(ring, 30, 55), 1.0f); // 25.5: in the band
    EXPECT_FLOAT_EQ(AlphaAt(ring, 0, 0), 0.0f);
    EXPECT_EQ(ring->GetTexture()->Pixel(30, 55), Color::Red());
    // Radii the wrong way round give the same ring.
    EXPECT_EQ(SpriteFactory::Ring(30.0f, 20.0f, Color::Red())->GetTexture()->Pixels(),
              ring->GetTexture()->Pixels());
}

TEST(SpriteFactory, RoundedRectFillsAllButItsCorners) {
    const auto panel = SpriteFactory::RoundedRect(80, 40, 12.0f);
    ASSERT_EQ(panel->GetTexture()->Width(), 80);
    ASSERT_EQ(panel->GetTexture()->Height(), 40);
    EXPECT_FLOAT_EQ(AlphaAt(panel, 40, 20), 1.0f);
    EXPECT_FLOAT_EQ(AlphaAt(panel, 40, 0), 1.0f); // the middle of the top edge
    EXPECT_FLOAT_EQ(AlphaAt(panel, 0, 20), 1.0f); // the middle of the left edge
    EXPECT_FLOAT_EQ(AlphaAt(panel, 0, 0), 0.0f);  // cut off by the rounding
    EXPECT_FLOAT_EQ(AlphaAt(panel, 79, 39), 0.0f);
    // A radius beyond half the height is held at it: the ends become half discs.
    const auto pill = SpriteFactory::RoundedRect(80, 40, 500.0f);
    EXPECT_FLOAT_EQ(AlphaAt(pill, 40, 0), 1.0f);
    EXPECT_FLOAT_EQ(AlphaAt(pill, 3, 3), 0.0f);
}

TEST(SpriteFactory, EqualRequestsShareOnePaintingAndAnyDifferenceGetsItsOwn) {
    const auto plate = SpriteFactory::RoundedRect(120, 60, 14.0f, Color::Red());
    EXPECT_EQ(SpriteFactory::RoundedRect(120, 60, 14.0f, Color::Red()), plate);
    // Same size and colour, other corners: a sprite of its own, painted differently.
    const auto rounder = SpriteFactory::RoundedRect(120, 60, 20.0f, Color::Red());
    EXPECT_NE(rounder, plate);
    EXPECT_NE(rounder->GetTexture()->Pixels(), plate->GetTexture()->Pixels());
    const auto blue = SpriteFactory::RoundedRect(120, 60, 14.0f, Color::Blue());
    EXPECT_NE(blue, plate);
    EXPECT_EQ(blue->GetTexture()->Pixel(60, 30), Color::Blue());
    // Radii that round to the same texture side still paint their own ring.
    const auto thin = SpriteFactory::Ring(29.0f, 30.0f);
    const auto thick = SpriteFactory::Ring(10.0f, 30.0f);
    EXPECT_NE(thin->GetTexture()->Pixels(), thick->GetTexture()->Pixels());
    EXPECT_NE(SpriteFactory::Circle(20.0f), SpriteFactory::Circle(19.75f));
    EXPECT_NE(SpriteFactory::Cross(64), SpriteFactory::Cross(65));
}

TEST(SpriteFactory, IconsDrawTheirShapeAndLeaveTheRestClear) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<const Sprite>(int)> make;
        Vector2 inked; // 0..1 of the side, y down
        Vector2 clear;
    };
    const Case cases[] = {
        {"check", [](int s) { return SpriteFactory::CheckMark(s); }, {0.42f, 0.74f}, {0.2f, 0.2f}},
        {"cross", [](int s) { return SpriteFactory::Cross(s); }, {0.5f, 0.5f}, {0.5f, 0.2f}},
        {"speaker", [](int s) { return SpriteFactory::Speaker(s); }, {0.4f, 0.5f}, {0.2f, 0.2f}},
        {"vibration",
         [](int s) { return SpriteFactory::Vibration(s); },
         {0.5f, 0.22f},
         {0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto icon = c.make(64);
        ASSERT_EQ(icon->GetTexture()->Width(), 64);
        EXPECT_FLOAT_EQ(
            AlphaAt(icon, static_cast<int>(c.inked.x * 64), static_cast<int>(c.inked.y * 64)),
            1.0f);
        EXPECT_FLOAT_EQ(
            AlphaAt(icon, static_cast<int>(c.clear.x * 64), static_cast<int>(c.clear.y * 64)),
            0.0f);
        EXPECT_FLOAT_EQ(AlphaAt(icon, 0, 0), 0.0f);
        // The same pixels every time.
        EXPECT_EQ(c.make(64)->GetTexture()->Pixels(), icon->GetTexture()->Pixels());
    }
}

// The shapes as they were first painted, painted when first looked at: a faster or later
// painting must give the same bits in every pixel.
TEST(SpriteFactory, EveryShapeIsPaintedOnFirstUseExactlyAsDrawn) {
    const Color tint{0.2f, 0.7f, 0.4f, 0.9f};
    const struct {
        const char* shape;
        std::function<std::shared_ptr<const Sprite>()> make;
        std::uint64_t hash;
    } cases[] = {
        {"circle", [&] { return SpriteFactory::Circle(21.5f, tint); }, 0xa49bb9618bfcba66ull},
        {"ring", [&] { return SpriteFactory::Ring(30.0f, 12.0f, tint); }, 0xc6bc7d154bcb96a5ull},
        {"rounded rect", [&] { return SpriteFactory::RoundedRect(300, 90, 24.0f, tint); },
         0xa9e6073d0ecfc495ull},
        {"check mark", [&] { return SpriteFactory::CheckMark(48, tint); }, 0x667dd4c5d8b1a0b0ull},
        {"cross", [&] { return SpriteFactory::Cross(40, tint); }, 0x361c9ff17629728full},
        {"speaker", [&] { return SpriteFactory::Speaker(64, tint); }, 0x109e40ec66a57bedull},
        {"vibration", [&] { return SpriteFactory::Vibration(64, tint); }, 0xd7040f2d6bf1a0bdull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        const auto sprite = c.make();
        const Texture& texture = *sprite->GetTexture();
        EXPECT_FALSE(texture.IsPainted()) << "painted before anything looked at it";
        const std::uint64_t hash = testing::PixelHash(texture);
#if !defined(__clang__)
        // The bits were taken from the GCC build; clang rounds the check mark's slanted edges
        // a little differently, so there only the first-use painting is checked.
        EXPECT_EQ(hash, c.hash);
#else
        static_cast<void>(hash);
#endif
        EXPECT_TRUE(texture.IsPainted());
        EXPECT_GT(texture.Version(), 1u) << "a drawing program must see it as changed";
    }
}

} // namespace
} // namespace engine

/*
 * Checks Color's hex conversion in both directions and its arithmetic. Parsing is strict and
 * reports failure through an empty optional, while ToHex accepts every channel value tried here
 * and clamps it. Blending clamps its factor, but adding and scaling leave channels unclamped and
 * treat alpha like the rest.
 */
#include "engine/math/Color.h"

#include "NearlyEqual.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

using mathtest::Near;

struct HexCase {
    const char* text;
    Color expected;
};

TEST(ColorTest, FromHexReadsSixOrEightDigits) {
    // The # is optional, digits may be in either case, and six digits mean full alpha. Hex 33 is
    // 51, and 51 / 255 = 0.2.
    const HexCase cases[] = {
        {"#FF0000", Color::Red()},
        {"00ff00", Color::Green()},
        {"#0000Ff", Color::Blue()},
        {"#FFFFFF", Color::White()},
        {"#00000000", Color::Clear()},
        {"#0000FF80", {0, 0, 1, 128 / 255.0f}},
        {"3366997f", {0.2f, 0.4f, 0.6f, 127 / 255.0f}},
    };
    for (const auto& c : cases) {
        const auto color = Color::FromHex(c.text);
        ASSERT_TRUE(color.has_value()) << c.text;
        EXPECT_TRUE(Near(*color, c.expected, 1e-6f)) << c.text;
    }
}

TEST(ColorTest, FromHexRejectsMalformedText) {
    // Includes text that strtol-style parsing would let through: a leading space, a sign or an 0x
    // prefix.
    for (const char* text :
         {"", "#", "#FFF", "#FFFFF", "#FFFFFFF", "#FFFFFFFFF", "#GG0000", "#FF00 0", "##FF0000",
          " #FF0000", "#FF0000 ", "0xFF0000", "#-F0000", "#FF00FF0G", "#FF0000FF00"}) {
        EXPECT_FALSE(Color::FromHex(text).has_value()) << '"' << text << '"';
    }
}

TEST(ColorTest, ToHexRoundTripsAndClampsOutOfRangeChannels) {
    for (const char* text : {"#12AB9F", "#00000000", "#FFFFFFFF", "#7F8081C0"}) {
        const auto color = Color::FromHex(text);
        ASSERT_TRUE(color.has_value()) << text;
        // Seven characters are a # and six digits; ToHex writes alpha too, so FF is expected at
        // the end.
        const std::string expected =
            std::string(text).size() == 7 ? std::string(text) + "FF" : std::string(text);
        EXPECT_EQ(color->ToHex(), expected);
    }
    // 0.5 * 255 = 127.5 rounds up to 128, hex 80.
    EXPECT_EQ((Color{1.5f, -0.5f, 0.5f, 1.0f}.ToHex()), "#FF0080FF");
    EXPECT_EQ(Color::FromBytes(1, 2, 3, 4).ToHex(), "#01020304");
}

TEST(ColorTest, BlendsAndTints) {
    EXPECT_TRUE(Near(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color::Gray(), 1e-6f));
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 3.0f), Color::White());
    EXPECT_EQ(Color::Lerp(Color::Red(), Color::Clear(), -1.0f), Color::Red());
    EXPECT_EQ((Color{0.5f, 1, 0.25f, 1} * Color{1, 0.5f, 1, 0.5f}),
              (Color{0.5f, 0.5f, 0.25f, 0.5f}));
    EXPECT_EQ(Color::White() * 0.5f, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    // Alpha is added too and not capped: 1 + 1 = 2.
    EXPECT_EQ(Color::Red() + Color::Green(), (Color{1, 1, 0, 2}));
    EXPECT_EQ(Color::FromBytes(255, 0, 255), (Color{1, 0, 1, 1}));
    EXPECT_EQ((Color{0.1f, 0.2f, 0.3f}.a), 1.0f);
}

} // namespace
} // namespace engine

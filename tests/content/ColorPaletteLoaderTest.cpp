/*
 * Parses palettes from text and checks the colours read, the order of the sets and the wording of
 * errors. Parse() passes the file name along with the text, which is why the expected messages
 * begin with it. The bad inputs share one valid set, so that a fault can be placed in the second
 * entry or the count kept one below the minimum of two.
 */
#include "content/ColorPaletteLoader.h"

#include <gtest/gtest.h>

#include <string>

namespace content {
namespace {

std::shared_ptr<ColorPalette> Parse(const std::string& text) {
    return LoadColorPalette(DataReader::Parse(text, "color_palette.json"));
}

TEST(ColorPaletteLoaderTest, ReadsEverySetInOrder) {
    const auto palette = Parse(R"({"colors": [
        {"blockColor": "#FF0000", "TopColor": "#00FF00", "BottomColor": "#0000FF80"},
        {"blockColor": "#ffffff", "TopColor": "000000", "BottomColor": "#336699"}]})");
    // Checked with ASSERT because the lines below index into both entries.
    ASSERT_EQ(palette->colors.size(), 2u);
    EXPECT_EQ(palette->colors[0].blockColor, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(palette->colors[0].TopColor, (engine::Color{0, 1, 0, 1}));
    // Eight digits carry alpha in the last pair: 80 in hexadecimal is 128. The six-digit colours
    // above come out with an alpha of one.
    EXPECT_EQ(palette->colors[0].BottomColor, engine::Color::FromBytes(0, 0, 255, 128));
    // This one is written "000000", without the hash, and is accepted all the same.
    EXPECT_EQ(palette->colors[1].TopColor, engine::Color::Black());
}

TEST(ColorPaletteLoaderTest, TheGamesOwnFileLoads) {
    EXPECT_GE(LoadColorPaletteFile()->colors.size(), ColorPalette::MinimumEntries);
}

TEST(ColorPaletteLoaderTest, BadValuesNameTheFileAndTheField) {
    // With this set in front, the damaged one sits at index 1, and the message must say colors[1].
    // Used alone, it makes a palette of one, which is too few.
    const char* set = R"({"blockColor": "#FFFFFF", "TopColor": "#FFFFFF", "BottomColor": "#FFFFFF"})";
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {R"({"colors": []})", "color_palette.json: colors: has 0 colour sets; a palette needs at "
                              "least 2"},
        {std::string(R"({"colors": [)") + set + "]}", "color_palette.json: colors: has 1 colour "
                                                       "sets; a palette needs at least 2"},
        {std::string(R"({"colors": [)") + set + R"(, {"blockColor": "#FFF", "TopColor": "#FFFFFF",
             "BottomColor": "#FFFFFF"}]})",
         "color_palette.json: colors[1].blockColor: expected a colour written \"#RRGGBB\""},
        {std::string(R"({"colors": [)") + set + R"(, {"blockColor": "#FFFFFF",
             "TopColor": "#FFFFFF"}]})",
         "color_palette.json: colors[1].BottomColor: is missing"},
        {R"({"colours": []})", "color_palette.json: colors: is missing"},
        {R"({"colors": {}})", "color_palette.json: colors: expected"},
    };
    for (const auto& c : cases) {
        try {
            Parse(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const DataError& error) {
            // Searches for a part of the text, so the last case can end at "expected" and leave
            // the rest of the wording open.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << error.what();
        }
    }
}

} // namespace
} // namespace content

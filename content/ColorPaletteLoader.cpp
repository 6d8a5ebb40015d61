/*
 * Reads sets of three colours into a shared ColorPalette. The loaders narrow down step by step,
 * from path to parsed file to the "colors" list, and ReadColorSets does the work, so a list held
 * elsewhere gets the same checks.
 */
#include "content/ColorPaletteLoader.h"

#include "engine/math/Color.h"

#include <string>

namespace content {

// Fail throws, so the result is dereferenced only when FromHex could read the text.
engine::Color ReadColour(const DataReader& value) {
    const std::string text = value.String();
    const auto colour = engine::Color::FromHex(text);
    if (!colour)
        value.Fail("a colour written \"#RRGGBB\" or \"#RRGGBBAA\"");
    return *colour;
}

// A missing "colors" or a root that is no object is refused by the operator itself, with the place
// in the message.
std::shared_ptr<ColorPalette> LoadColorPalette(const DataReader& data) {
    return ReadColorSets(data["colors"]);
}

std::shared_ptr<ColorPalette> ReadColorSets(const DataReader& list) {
    auto palette = std::make_shared<ColorPalette>();
    for (const DataReader& entry : list.Array()) {
        ColorBP colour;
        colour.blockColor = ReadColour(entry["blockColor"]);
        colour.TopColor = ReadColour(entry["TopColor"]);
        colour.BottomColor = ReadColour(entry["BottomColor"]);
        palette->colors.push_back(colour);
    }
    // The background always blends one set with the next, so one set is not a palette.
    if (palette->colors.size() < ColorPalette::MinimumEntries)
        list.Complain("has " + std::to_string(palette->colors.size()) +
                      " colour sets; a palette needs at least " +
                      std::to_string(ColorPalette::MinimumEntries));
    return palette;
}

std::shared_ptr<ColorPalette> LoadColorPaletteFile(const std::filesystem::path& file) {
    return LoadColorPalette(DataReader::Load(file));
}

std::shared_ptr<ColorPalette> LoadColorPaletteFile() {
    return LoadColorPaletteFile(std::filesystem::path(BOWLINE_ASSET_DIR) / "color_palette.json");
}

} // namespace content

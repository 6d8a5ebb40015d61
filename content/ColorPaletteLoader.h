#pragma once

#include "content/DataReader.h"
#include "engine/math/Color.h"
#include "presentation/ColorPalette.h"

#include <filesystem>
#include <memory>

namespace content {

/// The background palette from assets/color_palette.json (or a file like it): an object with
/// "colors", a list of at least two sets of "blockColor", "TopColor" and "BottomColor", each
/// a "#RRGGBB" or "#RRGGBBAA" string. Throws DataError naming the file and the field.
std::shared_ptr<ColorPalette> LoadColorPalette(const DataReader& data);
std::shared_ptr<ColorPalette> LoadColorPaletteFile(const std::filesystem::path& file);
/// The game's own file, assets/color_palette.json.
std::shared_ptr<ColorPalette> LoadColorPaletteFile();

/// A list of colour sets as "colors" holds them, wherever it stands (a chapter's sky).
std::shared_ptr<ColorPalette> ReadColorSets(const DataReader& list);
/// One colour written "#RRGGBB" or "#RRGGBBAA".
engine::Color ReadColour(const DataReader& value);

} // namespace content

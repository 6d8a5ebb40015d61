#pragma once

#include "presentation/ColorBP.h"

#include <vector>

/// The authored colour sets the background cycles through. A usable palette has at least
/// two entries (the loader refuses fewer): the controller always blends one with the next.
class ColorPalette {
public:
    static constexpr std::size_t MinimumEntries = 2;

    std::vector<ColorBP> colors;

    /// Makes every colour of every entry opaque. Channels run from 0 to 1, so opaque is 1.
    void FixColorAlpha();
};

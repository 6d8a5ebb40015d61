#pragma once

#include "engine/math/Color.h"

/// One set of the palette: a colour for level pieces and the two ends of the background.
struct ColorBP {
    engine::Color blockColor{};
    engine::Color TopColor{};
    engine::Color BottomColor{};

    bool operator==(const ColorBP&) const = default;
};

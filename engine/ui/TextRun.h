#pragma once

#include "engine/math/Color.h"

#include <string>

namespace engine {

/// A stretch of a text drawn in one style.
struct TextRun {
    std::string text;
    Color colour = Color::White();
    bool bold = false;

    bool operator==(const TextRun&) const = default;
};

} // namespace engine

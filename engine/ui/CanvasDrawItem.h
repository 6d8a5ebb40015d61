#pragma once

#include "engine/math/Rect.h"

namespace engine {

class Graphic;

/// One graphic to draw, as a canvas lays it out for the current frame.
struct CanvasDrawItem {
    /// Transient: valid until the hierarchy changes; do not keep it across frames.
    Graphic* graphic = nullptr;
    /// Window pixels, origin top left.
    Rect screenRect{};
    /// The canvas groups' alpha, to multiply into the graphic's colour.
    float groupAlpha = 1.0f;
    /// Canvas scale: window pixels per reference unit (for font sizes and outlines).
    float scaleFactor = 1.0f;
    /// The product of the local scales from the canvas down to the graphic, vertically: a
    /// text's glyphs grow and shrink with it, as its rect does.
    float localScale = 1.0f;
};

} // namespace engine

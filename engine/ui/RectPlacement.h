#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <cmath>

namespace engine {

/// Where one UI object sits in its canvas. Canvas space is in reference units with its origin
/// at the bottom-left corner of the screen and +y up; an object's own space has its origin at
/// its pivot, and its local scale (and every scale above it) stretches it about that pivot.
struct RectPlacement {
    /// The object's pivot in canvas space.
    Vector2 origin{};
    /// Canvas units per unit of the object's own space (the product of the scales above it).
    Vector2 scale{1.0f, 1.0f};
    /// The object's rect in its own space.
    Rect rect{};

    Vector2 ToCanvas(Vector2 local) const { return origin + scale * local; }
    /// The rect in canvas space, min corner first even under a negative scale.
    Rect CanvasRect() const {
        const Vector2 a = ToCanvas({rect.x, rect.y});
        const Vector2 b = ToCanvas({rect.x + rect.width, rect.y + rect.height});
        return Rect::MinMax(std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmax(a.x, b.x),
                            std::fmax(a.y, b.y));
    }
};

} // namespace engine

#pragma once

#include "engine/math/Vector2.h"

namespace engine {

/// What a widget is told about a pointer: positions in window pixels, origin top left.
struct PointerEventData {
    Vector2 position{};
    /// Movement since the previous event of this pointer (zero on the press).
    Vector2 delta{};
    int pointerId = 0;
    /// Where this pointer went down.
    Vector2 pressPosition{};
};

} // namespace engine

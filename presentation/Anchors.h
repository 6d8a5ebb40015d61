#pragma once

#include <cstdint>

namespace Kel::Utility::Debugger {

/// Where a debug widget sits in its parent: its anchors and pivot at one of nine points.
enum class Anchors : std::int32_t {
    TopLeft = 0,
    TopMid = 1,
    TopRight = 2,
    MidLeft = 3,
    Middle = 4,
    MidRight = 5,
    BottomLeft = 6,
    BottomMid = 7,
    BottomRight = 8,
};

} // namespace Kel::Utility::Debugger

#pragma once

#include <cstdint>

namespace Kel::Utility {

/// Which side of a sprite fill panel's widget grows with the fill.
enum class FillDirection : std::int32_t {
    Horizontal = 0,
    Vertical = 1,
};

} // namespace Kel::Utility

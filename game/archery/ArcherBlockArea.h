#pragma once

#include <cstdint>

namespace Kel::Bowline {

/// The row an archer stands in; a standard volley lands the rows staggered around the
/// marker's depth (Front +1, Mid 0, Back -1, First +2).
enum class ArcherBlockArea : std::int32_t {
    Front = 0,
    Mid = 1,
    Back = 2,
    First = 3,
};

} // namespace Kel::Bowline

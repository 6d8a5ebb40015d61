#pragma once

#include <cstdint>

namespace Kel::Bowline {

/// The effect an elemental skill gives an arrow that carries it; the arrow reads it on contact.
enum class Skill : std::int32_t {
    BombArrow = 0,
    FireArrow = 1,
    LightningArrow = 2,
};

} // namespace Kel::Bowline

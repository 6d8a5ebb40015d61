#pragma once

#include <cstdint>

namespace Kel::Managers {

/// How a game's levels are made: whole scenes, or templates placed into one host scene.
enum class LevelTypes : std::int32_t {
    None = 0,
    Scene = 1,
    Template = 2,
};

} // namespace Kel::Managers

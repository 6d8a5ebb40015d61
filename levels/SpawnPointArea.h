#pragma once

#include <cstdint>

namespace Kel::Bowline {

/// The spawn-marker layouts of a level; the figure in a name is the layout's number of
/// positions. An area is found by its value; its positions come from the scene.
enum class SpawnPointArea : std::int32_t {
    Mid5HorizontalMidPositionZ = 0,
    Mid3HorizontalMidPositionZ = 1,
    Left3Triangle = 2,
    Right3Triangle = 3,
    Back4 = 4,
    Mid2 = 5,
};

} // namespace Kel::Bowline

#pragma once

#include <cstdint>

namespace Kel::Managers {

/// The kind of touch control a game uses. `None` starts a loaded level at once; any other
/// kind makes the level wait for the first hold.
enum class ControllerType : std::int32_t {
    None = 0,
    Tap = 1,
    HoldDown = 2,
    Swipe = 3,
    Swerve = 4,
    HorizontalSwerve = 5,
};

} // namespace Kel::Managers

#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

/// How one haptic is played.
struct HapticOptions {
    /// Play a plain vibration when the device cannot play patterns.
    bool fallbackVibration = true;
    /// Let game controllers rumble too.
    bool rumble = true;
    /// The object whose frames time a pattern of several pulses; the pattern ends with it.
    /// May be empty: then only what needs no timing is played.
    Ref<Object> host;
    /// The controller to rumble; -1 for every controller.
    int controllerId = -1;
};

} // namespace engine

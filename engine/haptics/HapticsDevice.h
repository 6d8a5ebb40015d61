#pragma once

#include "engine/haptics/HapticKind.h"
#include "engine/haptics/HapticOptions.h"

namespace engine {

/// Where the game's haptic patterns are felt (a gamepad's rumble, a phone's motor).
/// Main thread only.
class HapticsDevice {
public:
    virtual ~HapticsDevice() = default;

    /// True when the device can play the typed patterns (not just a plain vibration).
    virtual bool SupportsPatterns() const = 0;
    /// Starts the pattern at once; a pattern still playing is replaced.
    virtual void Play(HapticKind kind, const HapticOptions& options) = 0;
    /// Ends whatever is playing.
    virtual void Stop() = 0;
};

} // namespace engine

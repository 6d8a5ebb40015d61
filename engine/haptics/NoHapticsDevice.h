#pragma once

#include "engine/haptics/HapticsDevice.h"

namespace engine {

/// A machine without anything to vibrate: supports nothing and plays nothing.
class NoHapticsDevice final : public HapticsDevice {
public:
    bool SupportsPatterns() const override { return false; }
    void Play(HapticKind /*kind*/, const HapticOptions& /*options*/) override {}
    void Stop() override {}
};

} // namespace engine

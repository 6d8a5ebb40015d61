#pragma once

#include "engine/haptics/HapticsDevice.h"

#include <array>

namespace web {

/// Feels the haptic patterns on a phone's motor through the page's `navigator.vibrate`. The
/// motor has no strength, only on and off, so each kind is a rhythm of milliseconds: on, off,
/// on... A browser without it (a desktop, Safari) plays nothing.
class WebVibrationHapticsDevice final : public engine::HapticsDevice {
public:
    static constexpr int MaximumSteps = 5;
    struct Rhythm {
        std::array<int, MaximumSteps> milliseconds{};
        int count = 0;
    };
    /// How each kind feels, indexed by `HapticKind`.
    static const std::array<Rhythm, engine::HapticKindCount>& Rhythms();

    WebVibrationHapticsDevice();

    /// True where the browser can vibrate; the rhythms are its patterns.
    bool SupportsPatterns() const override { return available_; }
    /// Replaces whatever is being felt; `None` ends it. The rhythm runs in the browser, so no
    /// host object is needed to time it.
    void Play(engine::HapticKind kind, const engine::HapticOptions& options) override;
    void Stop() override;

private:
    bool available_ = false;
};

} // namespace web

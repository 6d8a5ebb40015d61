#pragma once

#include "engine/haptics/HapticsDevice.h"
#include "engine/timers/Subscription.h"

#include <SDL.h>

#include <array>
#include <memory>
#include <vector>

namespace engine {

/// Feels the haptic patterns as rumble on a game controller through SDL2. Opens the first
/// controller, or the one at the given device index, and opens one again after it was
/// unplugged (SDL sees plugging only while the window loop pumps its events). Without a
/// controller, or when SDL's controller support cannot start, it plays nothing.
/// Main thread only.
class GamepadRumbleHapticsDevice final : public HapticsDevice {
public:
    /// One push of the motors: strengths 0 to 1 of the low-frequency (heavy) and the
    /// high-frequency (light) motor, how long, and the pause before the pattern's next pulse.
    struct Pulse {
        float low = 0;
        float high = 0;
        int milliseconds = 0;
        int pauseAfterMilliseconds = 0;
    };
    static constexpr int MaximumPulses = 3;
    struct Pattern {
        std::array<Pulse, MaximumPulses> pulses{};
        int count = 0;
    };
    /// How each kind feels, indexed by `HapticKind`.
    static const std::array<Pattern, HapticKindCount>& Patterns();

    /// `controllerIndex` -1 takes the first controller plugged in.
    explicit GamepadRumbleHapticsDevice(int controllerIndex = -1);
    ~GamepadRumbleHapticsDevice() override;
    GamepadRumbleHapticsDevice(const GamepadRumbleHapticsDevice&) = delete;
    GamepadRumbleHapticsDevice& operator=(const GamepadRumbleHapticsDevice&) = delete;

    /// True while a controller that can rumble is open.
    bool SupportsPatterns() const override;
    /// Rumbles the first pulse at once; the later pulses of a pattern run on timers tied to
    /// the host's scene object, so without a host only the first pulse is felt. Plays
    /// nothing when `options.rumble` is off or `options.controllerId` names another
    /// controller (the device index it was opened at).
    void Play(HapticKind kind, const HapticOptions& options) override;
    void Stop() override;

private:
    /// Opens a controller when none is open or the open one went away.
    bool EnsureController() const;
    void Rumble(const Pulse& pulse);
    void CancelLaterPulses();

    int wantedIndex_;
    bool subsystemStarted_ = false;
    bool reportedRumbleFailure_ = false;
    // Opened lazily from const queries too, since plugging can happen at any time.
    mutable SDL_GameController* controller_ = nullptr;
    mutable int openedIndex_ = -1;
    std::vector<Subscription> laterPulses_;
    // Timers hold it weakly, so a pulse due after the device is gone does nothing.
    std::shared_ptr<GamepadRumbleHapticsDevice*> alive_;
};

} // namespace engine

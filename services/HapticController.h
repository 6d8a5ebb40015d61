#pragma once

#include "core/MonoSingleton.h"
#include "engine/routines/Routine.h"
#include "services/HapticKind.h"

namespace Kel::Utility {

/// Plays the game's haptic taps on the device, only while the player's vibration switch is
/// on and never more than once per 0.1 s of game time (a request inside that window is
/// dropped, not queued). Reached as HapticController::Instance().
class HapticController : public MonoSingleton<HapticController> {
public:
    /// Seconds of game time after a played haptic during which requests are dropped.
    static constexpr double CoolDown = 0.1;

    /// Plays the kind unless vibration is off or a haptic was played in the last 0.1 s.
    void Vibrate(HapticKind hapticType = HapticKind::LightImpact);
    /// True when a haptic may be played now (not cooling down).
    bool CanVibrate() const { return vibrate; }
    /// Ends the haptic being felt now, as the player switches vibration off: a long rumble
    /// must not outlast the switch.
    static void StopHaptics();

protected:
    void OnDisable() override;

private:
    /// Plays, then holds the cool-down for 0.1 s of game time.
    engine::Routine VibrateRoutine(HapticKind hapticType);

    bool vibrate = true;
};

} // namespace Kel::Utility

/*
 * Plays a haptic and then refuses others for a short cool-down, with a coroutine as the timer.
 * Vibrate checks the player's switch and starts VibrateRoutine, which plays, clears the vibrate
 * flag and sets it again after the wait.
 */
#include "services/HapticController.h"

#include "core/MainManager.h"
#include "engine/core/Log.h"
#include "engine/haptics/HapticsDevice.h"
#include "engine/runtime/Runtime.h"
#include "services/PlayerSwitches.h"

namespace Kel::Utility {

void HapticController::Vibrate(HapticKind hapticType) {
    const Managers::PlayerSwitches* settings = Managers::MainManager::Instance()->PlayerSwitches();
    if (!settings || !settings->VibOn())
        return;
    StartRoutine(VibrateRoutine(hapticType));
}

engine::Routine HapticController::VibrateRoutine(HapticKind hapticType) {
    // A request during the cool-down ends here, leaving the flag to the routine already waiting.
    if (!vibrate)
        co_return;
    engine::HapticsDevice& device = engine::Runtime::Current().Haptics();
    engine::HapticOptions options;
    if (device.SupportsPatterns()) {
        options.fallbackVibration = false;
        options.rumble = true;
        options.host = engine::Ref<engine::Object>(this);
    } else {
        options.fallbackVibration = true;
        options.rumble = false;
    }
    options.controllerId = -1;
    device.Play(hapticType, options);
    vibrate = false;
    co_await engine::WaitSeconds{CoolDown};
    vibrate = true;
}

// Leaves the flag and the waiting routine alone, so a cool-down in progress still runs its course.
void HapticController::StopHaptics() {
    engine::Runtime::Current().Haptics().Stop();
}

void HapticController::OnDisable() {
    // Disabling ends the routine mid-wait; without this the cool-down would never end.
    vibrate = true;
}

} // namespace Kel::Utility

/*
 * Loads three on/off switches from the preference store, caches them for the getters, and writes
 * each change back. A change also takes effect at once, through the haptic controller and an event
 * for vibration, or through the audio manager for sound and music.
 */
#include "data/SettingsManager.h"

#include "core/BoolArgs.h"
#include "core/EventManager.h"
#include "core/EventRunner.h"
#include "core/MainManager.h"
#include "core/Preferences.h"
#include "engine/core/Log.h"
#include "services/AudioManager.h"
#include "services/HapticController.h"

namespace Kel::Managers {

namespace {

bool ReadSwitch(std::string_view key) {
    // Comparing with 1, not with zero, means that a stored 2 reads as off.
    return Data::Preferences().GetInt(key, 1) == 1;
}

void WriteSwitch(std::string_view key, bool on) {
    Data::Preferences().SetInt(key, on ? 1 : 0);
}

} // namespace

void SettingsManager::Initialize() {
    vibOn = ReadSwitch(VibrationKey);
    soundFx = ReadSwitch(SoundFxKey);
    music = ReadSwitch(MusicKey);

    Events::EventManager* bus = MainManager::Instance()->EventManager();
    if (!bus) {
        engine::Log::Error("SettingsManager: there is no event bus; VibrationChange is not "
                           "raised.");
        return;
    }
    // The record lives on the stack, so its address is good only until this method returns.
    const Events::BoolArgs args(vibOn);
    bus->InvokeEvent(EventTypes::VibrationChange, &args);
}

void SettingsManager::ChangeVib(bool newVib) {
    // The field and the store are updated before the event is raised, so a subscriber that asks
    // VibOn() sees the new state.
    vibOn = newVib;
    WriteSwitch(VibrationKey, newVib);
    if (!newVib)
        Utility::HapticController::StopHaptics();
    Events::EventRunner::ChangeVibMode(newVib);
}

void SettingsManager::SetSoundFx(bool value) {
    WriteSwitch(SoundFxKey, value);
    soundFx = value;
    // Without an audio manager the switch is still stored and cached; only the immediate effect is
    // skipped.
    if (AudioManager* audio = MainManager::Instance()->AudioManager())
        audio->SetSoundVolume(value);
}

void SettingsManager::SetMusic(bool value) {
    WriteSwitch(MusicKey, value);
    music = value;
    if (AudioManager* audio = MainManager::Instance()->AudioManager())
        audio->SetMusicVolume(value);
}

} // namespace Kel::Managers

#pragma once

#include "services/PlayerSwitches.h"

#include <string_view>

namespace Kel::Managers {

/// The player's three switches (vibration, sound effects, music), kept in the preference
/// store as 1 (on) or 0 (off). Vibration changes are announced as VibrationChange.
class SettingsManager final : public PlayerSwitches {
public:
    static constexpr std::string_view VibrationKey = "VibrationState";
    static constexpr std::string_view SoundFxKey = "SoundFxState";
    static constexpr std::string_view MusicKey = "MusicState";

    /// Reads the three switches (a missing key is on; only a stored 1 is on), then raises
    /// VibrationChange with the vibration state so that everything subscribed shows it.
    void Initialize();

    bool VibOn() const override { return vibOn; }
    /// Stores the vibration switch and raises VibrationChange, also when it did not change.
    /// Switched off, the haptic being felt ends too.
    void ChangeVib(bool newVib);

    bool SoundFx() const override { return soundFx; }
    /// Stores the sound switch and hands it to the audio manager, which mutes or unmutes the
    /// sound effects and drops or plays them from now on; an effect already playing goes on,
    /// unheard while muted. The music is not an effect: its own switch rules it.
    void SetSoundFx(bool value);

    bool Music() const override { return music; }
    /// Stores the music switch and hands it to the audio manager, which starts or stops the
    /// music at once.
    void SetMusic(bool value);

private:
    bool vibOn = true;
    bool soundFx = true;
    bool music = true;
};

} // namespace Kel::Managers

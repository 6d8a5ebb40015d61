#pragma once

#include "engine/scene/Component.h"
#include "services/AudioData.h"
#include "services/AudioID.h"

#include <map>
#include <memory>

namespace Kel::Managers {

namespace Audio {
class ScriptableAudio;
}
namespace Events {
class EventArgs;
}

/// The game's sound effects, on the manager scene: one audio source per sound on this
/// object. Sounds play only while sound effects are allowed: the player's sound switch, and
/// never while a full-screen advertisement is open (ADSOpen to ADSClose).
class AudioManager : public engine::Component {
public:
    /// The authored sounds, one per AudioID in value order (set by the manager scene).
    std::shared_ptr<const Audio::ScriptableAudio> scriptableAudio;
    /// The sound PlayTestAudio plays.
    Audio::AudioID testAudioID = Audio::AudioID::Stretch;

    /// Once per run, after the settings manager: gives every sound its source, reads the
    /// sound switch (muting the device when it is off) and listens to ADSOpen and ADSClose.
    /// Later calls do nothing.
    void Initialize();
    bool IsInitialized() const { return isInitlialize; }

    /// Plays the sound once, unless sound effects are not allowed now (then the request is
    /// dropped and the pitch state stays as it was).
    void PlayAudio(Audio::AudioID audioEnum);
    /// Cuts the sound, whether or not sound effects are allowed.
    void StopAudio(Audio::AudioID audioEnum);
    void PlayTestAudio();

    /// The player's sound switch: allows or blocks further plays and unmutes or mutes the
    /// sound device, so that what is already sounding goes on unheard.
    void SetSoundVolume(bool targetSoundValue);
    /// The game plays no music, so the music switch changes nothing.
    void SetMusicVolume(bool targetSoundValue);
    bool SoundActive() const { return soundActive; }

    /// The sound's run state (its source, its pitch position); nullptr before Initialize or
    /// for a sound the data does not have.
    const Audio::AudioData* Sound(Audio::AudioID audioEnum) const;

    /// A full-screen advertisement opened: silence until it closes.
    void ADSOpen(const Events::EventArgs* args);
    /// It closed (or failed to open): back to the player's sound switch.
    void ADSClose(const Events::EventArgs* args);

private:
    Audio::AudioData* Find(Audio::AudioID audioEnum, const char* operation);
    /// The player's sound switch; on when there is no settings manager to ask.
    static bool SoundSwitch();

    // Copies of the authored entries: the run state (source, pitch) is this manager's, and
    // the data stays as it was authored.
    std::map<Audio::AudioID, Audio::AudioData> soundDict;
    bool isInitlialize = false;
    bool soundActive = true;
};

} // namespace Kel::Managers

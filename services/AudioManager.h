#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "services/AudioData.h"
#include "services/AudioID.h"

#include <functional>
#include <map>
#include <memory>

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

namespace Kel::Managers {

namespace Audio {
class ScriptableAudio;
}
namespace Events {
class EventArgs;
}

/// The game's sound effects and its music, on the manager scene: one audio source per sound
/// on this object. Sounds play only while sound effects are allowed: the player's sound
/// switch, and never while a full-screen advertisement is open (ADSOpen to ADSClose). The
/// music loops on a child object of its own while the player's music switch is on, and is
/// muted while an advertisement is open.
class AudioManager : public engine::Component {
public:
    using MusicMaker = std::function<std::shared_ptr<const engine::AudioClip>()>;

    /// The authored sounds, one per AudioID in value order (set by the manager scene).
    std::shared_ptr<const Audio::ScriptableAudio> scriptableAudio;
    /// The sound PlayTestAudio plays.
    Audio::AudioID testAudioID = Audio::AudioID::Stretch;
    /// Makes the music loop. Called once, the first time the music is to be heard: a run
    /// with the music off, or on a device that plays nothing, never makes it. None: no music.
    MusicMaker makeMusic;
    float musicVolume = 0.35f;

    /// Once per run, after the settings manager: gives every sound its source, reads the
    /// sound switch (muting the effects when it is off), starts the music when its switch is
    /// on and listens to ADSOpen and ADSClose.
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
    /// effects' sources (the music's aside), so that what is already sounding goes on unheard.
    void SetSoundVolume(bool targetSoundValue);
    /// The music switch: off stops the music at once, on starts it again from the top.
    void SetMusicVolume(bool targetSoundValue);
    bool SoundActive() const { return soundActive; }
    /// The music switch as this manager follows it.
    bool MusicOn() const { return musicOn; }
    /// The source the music loops on; nullptr until the music was first started.
    engine::AudioSource* MusicSource() const { return musicSource.Get(); }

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
    static bool MusicSwitch();
    /// Brings the music in line with the switch and an open advertisement.
    void ApplyMusic();

    // Copies of the authored entries: the run state (source, pitch) is this manager's, and
    // the data stays as it was authored.
    std::map<Audio::AudioID, Audio::AudioData> soundDict;
    engine::Ref<engine::AudioSource> musicSource;
    bool isInitlialize = false;
    bool soundActive = true;
    bool musicOn = false;
    bool adOpen = false;
};

} // namespace Kel::Managers

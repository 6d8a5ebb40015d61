#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>

namespace engine {
class AudioClip;
}

namespace Kel::Managers::Audio {

/// One authored sound with the source that plays it. A sound in pitch-increase mode climbs
/// from minPitch towards maxPitch while it is replayed less than MIN_TIME apart (successive
/// hits sound higher) and starts again at minPitch after a pause.
class AudioData {
public:
    /// Repeat window of the rising pitch, in seconds of game time.
    static constexpr float MIN_TIME = 0.5f;

    /// Keeps the source (on the audio manager's object), sets its pitch to minPitch and its
    /// volume to `volume`, and starts the repeat window from now.
    void Initialize(engine::AudioSource* audioSource);
    /// Plays the clip once over what the source already plays, at volume scale `volume` (so
    /// it is heard at volume × volume), after moving the pitch by the rising-pitch rule.
    void PlaySound();
    /// Cuts every play still sounding on the source.
    void StopSound();
    /// Back to the first pitch: position 0, source at minPitch.
    void Reset();

    const std::string& AudioName() const { return audioName; }
    engine::AudioSource* Source() const { return source.Get(); }
    /// Pitch position: 0 is minPitch, 1 is maxPitch; grows past 1 in a long run of repeats.
    float CurrentPitch() const { return currentPitch; }
    /// Game time of the last play that counted for the rising pitch, in seconds.
    double LastTime() const { return lastTime; }

    // Authored.
    std::string audioName;
    std::shared_ptr<const engine::AudioClip> clip;
    float volume = 1;
    float minPitch = 1;
    float maxPitch = 1;
    float pitchIncrementValue = 0;
    bool picthIncreaseMode = false;

private:
    engine::Ref<engine::AudioSource> source;
    float currentPitch = 0;
    // Game time as the runtime keeps it: a float would lose the half-second window after
    // some hours of play.
    double lastTime = 0;
};

} // namespace Kel::Managers::Audio

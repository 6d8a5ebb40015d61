#pragma once

#include "engine/audio/PlaybackId.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace engine {

class AudioClip;
class AudioDevice;

/// Plays sounds for its scene object through the runtime's audio device. It has one main
/// voice, which `Play` restarts, and any number of one-shots that overlap it and each other.
/// Disabling or destroying the source cuts every voice it started.
class AudioSource : public Component {
public:
    /// What `Play` plays.
    std::shared_ptr<const AudioClip> clip;

    float Volume() const { return volume_; }
    /// Clamped to 0..1; heard at once on every voice of this source.
    void SetVolume(float volume);
    float Pitch() const { return pitch_; }
    /// Playback-speed factor, above 0 (2 = an octave up). Retunes the main voice at once;
    /// one-shots keep the pitch they started at, so a rising run of hits leaves the earlier
    /// hits as they were.
    void SetPitch(float pitch);
    bool Loop() const { return loop_; }
    /// A looping source repeats its clip until stopped; a main voice that is playing takes
    /// the change at once (it finishes its current pass when looping is switched off).
    void SetLoop(bool loop);
    bool Mute() const { return mute_; }
    /// Silences this source's voices without stopping them; unmuting lets them be heard again.
    void SetMute(bool mute);

    /// Plays `clip` from its start on the main voice, cutting the main voice's previous play
    /// (one-shots go on). Refused, with a logged error, while the source is not active and
    /// enabled or has no clip.
    void Play();
    /// Plays `oneShot` once at Volume × `volumeScale` and the current pitch, over whatever
    /// this source already plays. Refused like `Play`.
    void PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale = 1);
    /// Cuts the main voice and every one-shot.
    void Stop();
    /// True while any voice of this source sounds.
    bool IsPlaying() const;

protected:
    void OnDisable() override;

private:
    struct Voice {
        PlaybackId id;
        float volumeScale = 1;
    };

    bool CanPlay(const std::shared_ptr<const AudioClip>& wanted, const char* operation) const;
    float GainFor(float volumeScale) const { return mute_ ? 0.0f : volume_ * volumeScale; }
    void ApplyVolume();
    /// Drops the one-shots that played out, so the list stays as long as what sounds.
    void ForgetFinishedOneShots(AudioDevice& device);

    PlaybackId main_;
    std::vector<Voice> oneShots_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool mute_ = false;
};

} // namespace engine

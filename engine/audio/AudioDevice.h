#pragma once

#include "engine/audio/PlaybackId.h"

#include <memory>

namespace engine {

class AudioClip;

/// Where the game's sounds go: a set of voices, each playing one clip, any number of them
/// at once. Volumes are gains (1 = the clip as made, 0 = silent); pitch is a playback-speed
/// factor (2 = an octave up and half as long). Ids a device does not know (ended voices,
/// another device's voices) are ignored by every operation. Main thread only.
class AudioDevice {
public:
    AudioDevice() = default;
    virtual ~AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// Starts a voice that plays the clip once and then ends by itself. Empty id when
    /// nothing plays (no clip, an empty clip, a device that plays nothing).
    PlaybackId Play(const std::shared_ptr<const AudioClip>& clip, float volume, float pitch) {
        return Start(clip, volume, pitch, false);
    }
    /// Starts a voice that repeats the clip until it is stopped.
    PlaybackId PlayLooping(const std::shared_ptr<const AudioClip>& clip, float volume,
                           float pitch) {
        return Start(clip, volume, pitch, true);
    }
    /// Cuts the voice at once.
    virtual void Stop(PlaybackId id) = 0;
    /// True from Play until the voice plays out or is stopped.
    virtual bool IsPlaying(PlaybackId id) const = 0;

    /// Changes a sounding voice; heard at once.
    virtual void SetVolume(PlaybackId id, float volume) = 0;
    virtual void SetPitch(PlaybackId id, float pitch) = 0;
    /// A voice that stops looping plays to the end of its current pass and ends.
    virtual void SetLooping(PlaybackId id, bool looping) = 0;

    /// Gain over every voice, clamped to 0..1 (not a number: ignored); heard at once.
    void SetMasterVolume(float volume);
    float MasterVolume() const { return masterVolume_; }
    /// Silences every voice while set; voices go on, and end, unheard.
    void SetMuted(bool muted);
    bool Muted() const { return muted_; }

    /// False for a device that plays nothing at all, so that sounds nobody can hear need not
    /// be made (long ones cost time to synthesise).
    virtual bool Audible() const { return true; }

protected:
    /// What every voice is multiplied by: 0 while muted, else the master volume.
    float MasterGain() const { return muted_ ? 0.0f : masterVolume_; }
    /// The master volume or the mute changed; the device applies `MasterGain()`.
    /// Starts one voice of the clip, once or repeating.
    virtual PlaybackId Start(const std::shared_ptr<const AudioClip>& clip, float volume,
                             float pitch, bool looping) = 0;
    virtual void MasterChanged() {}
    /// A fresh id, never handed out before by any device.
    static PlaybackId NewPlaybackId();

private:
    float masterVolume_ = 1;
    bool muted_ = false;
};

} // namespace engine

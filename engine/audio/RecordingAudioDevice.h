#pragma once

#include "engine/audio/AudioDevice.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A device that plays nothing and remembers everything asked of it, in order; for tests.
/// Voices sound until stopped or until the test says they played out (`Finish`).
class RecordingAudioDevice final : public AudioDevice {
public:
    enum class CallKind { Play, Stop, SetVolume, SetPitch, SetLooping, SetMaster };

    /// One operation as it was asked. Voice calls name the voice and its clip; `volume`,
    /// `pitch` and `looping` are the voice's settings after the call. A master call carries
    /// the master volume in `volume` and the mute in `muted`.
    struct Call {
        CallKind kind = CallKind::Play;
        PlaybackId id;
        std::string clipName;
        float volume = 0;
        float pitch = 0;
        bool looping = false;
        bool muted = false;
        /// The runtime's frame when the call was made (0 when no runtime exists).
        std::uint64_t frame = 0;
    };

    /// A voice as it stands now.
    struct Voice {
        PlaybackId id;
        std::shared_ptr<const AudioClip> clip;
        float volume = 0;
        float pitch = 0;
        bool looping = false;
        bool playing = false;
    };

    void Stop(PlaybackId id) override;
    bool IsPlaying(PlaybackId id) const override;
    void SetVolume(PlaybackId id, float volume) override;
    void SetPitch(PlaybackId id, float pitch) override;
    void SetLooping(PlaybackId id, bool looping) override;

    /// Every call since the start or the last `ClearCalls`, oldest first.
    const std::vector<Call>& Calls() const { return calls_; }
    /// The plays among them, oldest first.
    std::vector<Call> Plays() const;
    void ClearCalls() { calls_.clear(); }

    /// The voice with that id, or nullptr for an id this device never gave out. Pointers
    /// from here and `PlayingVoices` last until the next play.
    const Voice* FindVoice(PlaybackId id) const;
    /// The voices that sound now, oldest first.
    std::vector<const Voice*> PlayingVoices() const;

    /// Ends the voice as if its clip had played out (a looping one too); no call is recorded.
    void Finish(PlaybackId id);
    void FinishAll();

protected:
    void MasterChanged() override;

private:
    PlaybackId Start(const std::shared_ptr<const AudioClip>& clip, float volume, float pitch,
                     bool looping) override;
    Voice* FindPlaying(PlaybackId id);
    void Record(CallKind kind, const Voice& voice);

    std::vector<Voice> voices_;
    std::vector<Call> calls_;
};

} // namespace engine

#pragma once

#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Plays the game's sounds on the machine's default sound output through OpenAL Soft. A pool
/// of sources gives the overlapping voices; each clip is uploaded once and its buffer kept
/// while the clip lives. When every source is busy, the oldest voice that does not loop
/// gives way to the new one. One device may be open at a time. Main thread only.
class OpenAlAudioDevice final : public AudioDevice {
public:
    static constexpr std::size_t MaximumVoices = 32;

    /// Opens the default sound output. When there is none, or it cannot play, returns
    /// nullptr with `error` saying why, so the program can go on in silence.
    static std::unique_ptr<AudioDevice> Open(std::string& error);
    ~OpenAlAudioDevice() override;

    void Stop(PlaybackId id) override;
    bool IsPlaying(PlaybackId id) const override;
    void SetVolume(PlaybackId id, float volume) override;
    void SetPitch(PlaybackId id, float pitch) override;
    void SetLooping(PlaybackId id, bool looping) override;

    /// The output's name as OpenAL reports it.
    const std::string& OutputName() const { return outputName_; }
    /// How many voices can sound at once (the sources OpenAL granted, up to MaximumVoices).
    std::size_t VoiceCapacity() const { return voices_.size(); }

protected:
    void MasterChanged() override;

private:
    struct Voice {
        ALuint source = 0;
        PlaybackId id;
        /// Keeps the clip, and so its buffer, alive while the source plays it.
        std::shared_ptr<const AudioClip> clip;
        bool looping = false;
        std::uint64_t startedAt = 0;
    };
    struct CachedBuffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };

    OpenAlAudioDevice(ALCdevice* device, ALCcontext* context, std::vector<ALuint> sources);

    PlaybackId Start(const std::shared_ptr<const AudioClip>& clip, float volume, float pitch,
                     bool looping) override;
    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip);
    void DropBuffersOfFreedClips();
    Voice* TakeVoice(const AudioClip& clip);
    void Release(Voice& voice);
    Voice* Find(PlaybackId id);
    const Voice* Find(PlaybackId id) const;

    ALCdevice* device_;
    ALCcontext* context_;
    std::vector<Voice> voices_;
    std::map<const AudioClip*, CachedBuffer> buffers_;
    std::string outputName_;
    std::uint64_t playsStarted_ = 0;
    bool floatSamples_ = false;
};

} // namespace engine

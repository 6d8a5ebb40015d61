#pragma once

#include "engine/audio/AudioDevice.h"

namespace engine {

/// The device for a game without sound (headless runs, no sound card): every play is
/// accepted and nothing is heard; no voice ever plays.
class SilentAudioDevice final : public AudioDevice {
public:
    void Stop(PlaybackId) override {}
    bool IsPlaying(PlaybackId) const override { return false; }
    void SetVolume(PlaybackId, float) override {}
    void SetPitch(PlaybackId, float) override {}
    void SetLooping(PlaybackId, bool) override {}
    bool Audible() const override { return false; }

protected:
    PlaybackId Start(const std::shared_ptr<const AudioClip>&, float, float, bool) override {
        return {};
    }
};

} // namespace engine

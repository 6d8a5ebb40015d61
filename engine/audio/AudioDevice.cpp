/*
 * Keeps the master volume and mute, notifying the device after each accepted setting, and numbers
 * voices from one counter shared by all devices.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

void AudioDevice::SetMasterVolume(float volume) {
    // Clamping would let NaN through into the gain.
    if (std::isnan(volume))
        return;
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    MasterChanged();
}

void AudioDevice::SetMuted(bool muted) {
    muted_ = muted;
    MasterChanged();
}

PlaybackId AudioDevice::NewPlaybackId() {
    static std::atomic<std::uint64_t> last{0};
    return PlaybackId{++last};
}

} // namespace engine

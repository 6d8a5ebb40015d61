#pragma once

namespace engine {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
};

class SilentAudioDevice : public AudioDevice {};

} // namespace engine

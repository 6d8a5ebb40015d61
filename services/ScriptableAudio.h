#pragma once

#include "services/AudioData.h"

#include <vector>

namespace Kel::Managers::Audio {

/// The authored sounds. Entry i is the sound whose AudioID value is i, so the entries stand
/// in AudioID order, one per member.
class ScriptableAudio {
public:
    const std::vector<Audio::AudioData>& AudioData() const { return audioData; }

    std::vector<Audio::AudioData> audioData;
};

} // namespace Kel::Managers::Audio

#pragma once

#include <cstdint>

namespace engine {

/// Names one voice an audio device started. Ids are unique across every device of the
/// process, so an old id never names a voice of a device installed later. Empty: no voice.
struct PlaybackId {
    std::uint64_t value = 0;

    explicit operator bool() const { return value != 0; }
    friend bool operator==(PlaybackId, PlaybackId) = default;
};

} // namespace engine

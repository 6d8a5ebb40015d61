/*
 * Appends each request to a list in call order and copies the kinds out on demand; clearing
 * empties that list and zeroes the stop count.
 */
#include "engine/haptics/RecordingHapticsDevice.h"

namespace engine {

void RecordingHapticsDevice::Play(HapticKind kind, const HapticOptions& options) {
    played_.push_back({kind, options});
}

std::vector<HapticKind> RecordingHapticsDevice::PlayedKinds() const {
    std::vector<HapticKind> kinds;
    kinds.reserve(played_.size());
    for (const Entry& entry : played_)
        kinds.push_back(entry.kind);
    return kinds;
}

void RecordingHapticsDevice::Clear() {
    played_.clear();
    stops_ = 0;
}

} // namespace engine

#pragma once

#include "engine/haptics/HapticsDevice.h"

#include <vector>

namespace engine {

/// Keeps every request in order instead of playing it; for tests.
class RecordingHapticsDevice final : public HapticsDevice {
public:
    struct Entry {
        HapticKind kind;
        HapticOptions options;
    };

    explicit RecordingHapticsDevice(bool supportsPatterns = true)
        : supportsPatterns_(supportsPatterns) {}

    bool SupportsPatterns() const override { return supportsPatterns_; }
    void Play(HapticKind kind, const HapticOptions& options) override;
    void Stop() override { ++stops_; }

    void SetSupportsPatterns(bool supports) { supportsPatterns_ = supports; }
    /// What was played, oldest first.
    const std::vector<Entry>& Played() const { return played_; }
    /// Only the kinds, oldest first.
    std::vector<HapticKind> PlayedKinds() const;
    int StopCount() const { return stops_; }
    void Clear();

private:
    bool supportsPatterns_;
    std::vector<Entry> played_;
    int stops_ = 0;
};

} // namespace engine

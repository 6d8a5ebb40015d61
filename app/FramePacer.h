#pragma once

#include <chrono>
#include <optional>

namespace app {

/// Keeps the window loop to the game's target frame rate when vertical sync is off: each
/// frame is due one period after the one before, so the rate holds even when sleeps run a
/// little long. With vertical sync on the display paces the loop; with no target rate it
/// runs as fast as it can. A loop that falls more than a frame behind starts afresh instead
/// of rushing frames to catch up.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    /// Called once the frame that started at `frameStart` has been shown, at `now`: when the
    /// next frame should start, or nullopt to start it at once. `targetFrameRate` not above 0
    /// means no target; `vSyncCount` above 0 means the display paces the frames.
    std::optional<Clock::time_point> NextFrameStart(Clock::time_point frameStart,
                                                    Clock::time_point now, int targetFrameRate,
                                                    int vSyncCount);

private:
    std::optional<Clock::time_point> due_;
};

} // namespace app

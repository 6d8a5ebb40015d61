/*
 * Derives each due time from the stored one, or from the frame's start when none is stored.
 */
#include "app/FramePacer.h"

namespace app {

std::optional<FramePacer::Clock::time_point>
FramePacer::NextFrameStart(Clock::time_point frameStart, Clock::time_point now, int targetFrameRate,
                           int vSyncCount) {
    if (vSyncCount > 0 || targetFrameRate <= 0) {
        due_.reset();
        return std::nullopt;
    }
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / targetFrameRate));
    Clock::time_point next = (due_ ? *due_ : frameStart) + period;
    // At 50 fps, a due time 15 ms past is kept; one 25 ms past becomes now.
    if (next + period < now)
        next = now;
    due_ = next;
    if (next <= now)
        return std::nullopt;
    return next;
}

} // namespace app

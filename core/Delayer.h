#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace Kel::Utility {

/// Runs an action once after a delay in game time, without a routine of the caller's own.
/// A time scale below 1 stretches the wait and 0 holds it. Main thread only.
class Delayer {
public:
    /// Calls `action` on the first frame whose game time is at least `duration` seconds from
    /// now (at once, before returning, for a duration of 0 or less). Returns the call's
    /// identifier, a random number in [0, 2^31 - 2] that is not in the cancelled list.
    static std::int32_t Delay(double duration, std::function<void()> action);
    /// Keeps the call with that identifier from running (recorded once however often it is
    /// cancelled). An identifier cancelled after its call ran, or never used, stays recorded
    /// and is never handed out again.
    static void CancelDelay(std::int32_t delayId);

    /// The identifiers recorded as cancelled whose call has not ended yet, or never will.
    static const std::vector<std::int32_t>& CancelledDelays() { return cancelledDelays; }

private:
    static void StartDelay(double duration, std::function<void()> action, std::int32_t delayId);
    static void Finish(const std::function<void()>& action, std::int32_t delayId);

    static inline std::vector<std::int32_t> cancelledDelays;
};

} // namespace Kel::Utility

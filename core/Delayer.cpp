#include "core/Delayer.h"

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/runtime/Runtime.h"
#include "engine/timers/TimerManager.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>

namespace Kel::Utility {

namespace {

bool Contains(const std::vector<std::int32_t>& list, std::int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

} // namespace

std::int32_t Delayer::Delay(double duration, std::function<void()> action) {
    std::int32_t delayId = 0;
    do {
        delayId = engine::Random::Shared().Range(0, std::numeric_limits<std::int32_t>::max());
    } while (Contains(cancelledDelays, delayId));
    StartDelay(duration, std::move(action), delayId);
    return delayId;
}

void Delayer::CancelDelay(std::int32_t delayId) {
    if (!Contains(cancelledDelays, delayId))
        cancelledDelays.push_back(delayId);
}

void Delayer::StartDelay(double duration, std::function<void()> action, std::int32_t delayId) {
    if (!(duration > 0)) {
        Finish(action, delayId);
        return;
    }
    // A game-time timer ticks on the first frame at or after its due time, which is the
    // frame the call is owed; it belongs to no object, so scene changes do not end it.
    engine::Runtime::Current().Timers().After(
        duration, [action = std::move(action), delayId] { Finish(action, delayId); });
}

void Delayer::Finish(const std::function<void()>& action, std::int32_t delayId) {
    if (const auto found = std::find(cancelledDelays.begin(), cancelledDelays.end(), delayId);
        found != cancelledDelays.end()) {
        cancelledDelays.erase(found);
        return;
    }
    if (!action)
        return;
    try {
        action();
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("A delayed call failed: ") + error.what());
    } catch (...) {
        engine::Log::Error("A delayed call failed.");
    }
}

} // namespace Kel::Utility

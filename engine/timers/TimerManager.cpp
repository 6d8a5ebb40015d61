/*
 * Runs one-shot and repeating callbacks on game time. Add gives each timer a rising id and appends
 * it to one list, which Advance walks once per frame to run due ticks. Subscriptions carry only
 * the id, so disposing or querying one goes through the current runtime and a search of that list.
 * Ending a timer merely marks it; the entry is removed at the end of Advance, which keeps the list
 * steady while actions add or end timers.
 */
#include "engine/timers/TimerManager.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/detail/ObjectLinks.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <exception>
#include <string>

namespace engine {

void Subscription::Dispose() {
    // A subscription may outlive the runtime; then there is no timer left to end.
    if (Runtime* runtime = Runtime::TryCurrent())
        runtime->Timers().Dispose(*this);
}

bool Subscription::IsActive() const {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime && runtime->Timers().IsActive(*this);
}

// ObjectLinks reports a broken tie by timer id, and an id that is gone or already ended is
// ignored. The callback captures this, so the manager must stay at one address.
TimerManager::TimerManager(ObjectLinks& links)
    : links_(links), linkOwner_(links.AddOwner([this](std::uint64_t id) {
          if (Timer* timer = FindTimer(id))
              End(*timer);
      })) {}

Subscription TimerManager::After(double seconds, std::function<void()> action,
                                 SceneObject* tiedTo) {
    return Add(seconds, std::move(action), 1, tiedTo);
}

Subscription TimerManager::Every(double period, std::function<void()> action, int ticks,
                                 SceneObject* tiedTo) {
    ENGINE_REQUIRE_OR(period > 0, "a repeating timer needs a period above 0 seconds",
                      Subscription{});
    // Zero calls means no timer at all. It has to be caught here, since Advance treats only
    // positive counts as limited and would run a 0 forever.
    if (ticks == 0)
        return {};
    return Add(period, std::move(action), ticks, tiedTo);
}

Subscription TimerManager::Add(double period, std::function<void()> action, int ticks,
                               SceneObject* tiedTo) {
    // A timer tied to an object that is not active would end at once.
    if (tiedTo && !tiedTo->ActiveInHierarchy())
        return {};
    // Counting starts at 1, leaving 0 to mean an empty subscription.
    const std::uint64_t id = nextId_++;
    const double start = Runtime::Current().GetTime().GameTime();
    const std::uint64_t link = tiedTo ? links_.Tie(*tiedTo, linkOwner_, id, true) : 0;
    // A negative delay counts as 0, making the timer due at the current game time. Appending is
    // what keeps ids sorted for FindTimer.
    timers_.push_back(std::make_unique<Timer>(Timer{
        id, start + std::max(0.0, period), period, ticks, std::move(action), tiedTo, link, false}));
    return Subscription(id);
}

TimerManager::Timer* TimerManager::FindTimer(std::uint64_t id) {
    // Timers stay in creation order, so ids ascend.
    auto it = std::lower_bound(
        timers_.begin(), timers_.end(), id,
        [](const auto& timer, std::uint64_t wanted) { return timer->id < wanted; });
    return it != timers_.end() && (*it)->id == id && !(*it)->ended ? it->get() : nullptr;
}

const TimerManager::Timer* TimerManager::FindTimer(std::uint64_t id) const {
    return const_cast<TimerManager*>(this)->FindTimer(id);
}

void TimerManager::End(Timer& timer) {
    if (timer.ended)
        return;
    // Set before Untie, so that a call back through the links would find no running timer.
    timer.ended = true;
    // While advancing, the action may be the one running; it goes with the timer afterwards.
    if (!advancing_)
        timer.action = {};
    links_.Untie(timer.link);
}

void TimerManager::Dispose(Subscription subscription) {
    if (Timer* timer = FindTimer(subscription.Id()))
        End(*timer);
}

bool TimerManager::IsActive(Subscription subscription) const {
    return FindTimer(subscription.Id()) != nullptr;
}

std::size_t TimerManager::ActiveCount() const {
    // Ended timers can linger in the list until the next Advance, so the list's size would be too
    // high.
    return static_cast<std::size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return !t->ended; }));
}

void TimerManager::Advance(double gameTime) {
    advancing_ = true;
    // Timers added by an action are appended and wait for the next frame.
    const std::size_t count = timers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Timer& timer = *timers_[i];
        // Catches up on missed ticks: with a period of 0.5, due at 1.0 and a game time of 2.2, the
        // action runs for 1.0, 1.5 and 2.0, and the next tick is due at 2.5.
        while (!timer.ended && timer.due <= gameTime) {
            // The link tells a timer that was never tied from one whose object is gone; both have
            // an empty tiedTo.
            if (timer.link != 0 && !timer.tiedTo) {
                End(timer);
                break;
            }
            // The last tick ends the timer before its action runs, which may check on it.
            if (timer.ticksLeft > 0 && --timer.ticksLeft == 0)
                End(timer);
            // Moved on before the action, so an action that throws is not retried for the same
            // tick and the loop still progresses.
            timer.due += timer.period;
            try {
                if (timer.action)
                    timer.action();
            } catch (const std::exception& error) {
                Log::Error(std::string("a timer's action failed: ") + error.what());
            }
        }
    }
    advancing_ = false;
    std::erase_if(timers_, [](const auto& timer) { return timer->ended; });
}

} // namespace engine

#pragma once

#include "engine/core/Ref.h"
#include "engine/timers/Subscription.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class ObjectLinks;
class SceneObject;

/// One-shot and repeating timers on game time. A timer tied to an object ends when that
/// object is deactivated (itself or through a parent) or destroyed; `links` tracks the ties.
class TimerManager {
public:
    explicit TimerManager(ObjectLinks& links);
    TimerManager(const TimerManager&) = delete;
    TimerManager& operator=(const TimerManager&) = delete;

    /// Calls `action` once, `seconds` of game time from now.
    Subscription After(double seconds, std::function<void()> action, SceneObject* tiedTo = nullptr);
    /// Calls `action` every `period` seconds, the first time one period from now; `ticks`
    /// limits the number of calls (negative: until disposed).
    Subscription Every(double period, std::function<void()> action, int ticks = -1,
                       SceneObject* tiedTo = nullptr);
    void Dispose(Subscription subscription);
    bool IsActive(Subscription subscription) const;
    std::size_t ActiveCount() const;

    /// Runs the ticks that are due at `gameTime`, timer by timer in the order the timers were
    /// made (every due tick of one before the next); the runtime calls it once a frame.
    void Advance(double gameTime);

private:
    struct Timer {
        std::uint64_t id;
        double due;
        double period;
        int ticksLeft; // negative: forever
        std::function<void()> action;
        Ref<SceneObject> tiedTo;
        std::uint64_t link; // 0: not tied
        bool ended;
    };
    Subscription Add(double period, std::function<void()> action, int ticks, SceneObject* tiedTo);
    Timer* FindTimer(std::uint64_t id);
    const Timer* FindTimer(std::uint64_t id) const;
    void End(Timer& timer);

    ObjectLinks& links_;
    std::uint8_t linkOwner_;
    // Boxed so that an action runs from a stable place while it adds timers.
    std::vector<std::unique_ptr<Timer>> timers_;
    std::uint64_t nextId_ = 1;
    bool advancing_ = false;
};

} // namespace engine

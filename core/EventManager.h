#pragma once

#include "core/CallbackList.h"
#include "core/EventCallback.h"
#include "core/EventTypes.h"

#include <array>
#include <vector>

namespace Kel::Managers::Events {

class EventArgs;

/// The event bus: one callback list per event type, raised in registration order, plus the
/// stationary channel for drag updates. Registrations made with automatic unregistration
/// are dropped at the next LevelFinish or LevelRestart. Main thread only.
class EventManager {
public:
    EventManager() = default;
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    /// Creates the (empty) list of every event type and subscribes the end-of-level removal
    /// to LevelFinish and LevelRestart, so that it runs before every later callback of those.
    /// Runs once; until then nothing can be registered or raised.
    void Initialize();
    bool IsInitialized() const { return initialized_; }

    /// Appends the callback to the event's list, also when an equal one is already there.
    /// `autoUnregister`: remove it again at the next LevelFinish or LevelRestart.
    void Register(EventTypes eventType, const Callback& callback, bool autoUnregister = false);
    /// Removes the last registration equal to `callback`; nothing happens when there is none.
    void Unregister(EventTypes eventType, const Callback& callback);
    /// Calls the event's callbacks in order, all with the same record (may be null). A
    /// callback that throws ends the raise (logged); returns false then, true otherwise.
    bool InvokeEvent(EventTypes eventType, const EventArgs* eventArgs = nullptr);
    /// The end-of-level removal of the automatic registrations; `args` is not used.
    void AutoUnregister(const EventArgs* args);

    /// Appends to the stationary channel; `autoUnregister` also records it in `fastEvents`.
    void RegisterOnStationary(const Callback& callback, bool autoUnregister = false);
    /// Removes the last such callback from the channel, then the first stationary record
    /// of `fastEvents`, whichever callback it holds.
    void UnregisterOnStationary(const Callback& callback);
    /// Calls the stationary channel's callbacks in order; false when one threw.
    bool RunOnStationary(const EventArgs* args);

    /// The callbacks of one event as they are now (empty for a value that names no event).
    const std::vector<Callback>& Callbacks(EventTypes eventType) const;
    const std::vector<Callback>& OnStationaryCallbacks() const { return onStationary.Items(); }
    const std::vector<EventCallback>& AutoUnregisterEvents() const { return autoUnregisterEvents; }
    const std::vector<EventCallback>& FastEvents() const { return fastEvents; }

private:
    CallbackList* ListOf(EventTypes eventType, const char* operation);
    bool Raise(CallbackList& list, const EventArgs* args, EventTypes eventType);

    std::vector<EventCallback> autoUnregisterEvents;
    std::vector<EventCallback> fastEvents;
    std::array<CallbackList, EventTypeCount> events;
    CallbackList onStationary;
    bool initialized_ = false;
};

} // namespace Kel::Managers::Events

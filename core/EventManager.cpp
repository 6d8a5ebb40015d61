/*
 * Keeps a callback list per event type and a separate one for stationary updates, and calls them
 * synchronously in order through Raise. Register, Unregister and InvokeEvent find their list
 * through ListOf, which refuses them until Initialize has run; the stationary methods use their
 * list directly. Registrations marked for automatic removal are also recorded, and AutoUnregister,
 * itself a callback of LevelFinish and LevelRestart, takes them out.
 */
#include "core/EventManager.h"

#include "core/EventHolder.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <exception>
#include <string>

namespace Kel::Managers::Events {

void EventManager::Initialize() {
    if (initialized_) {
        engine::Log::Error("EventManager.Initialize: the bus is already initialised; a second "
                           "run would subscribe its end-of-level removal twice.");
        return;
    }
    for (int value = 0; value < EventTypeCount; ++value)
        events[static_cast<std::size_t>(value)] = EventHolder<EventArgs>().OnEvent;
    // The copy starts empty and stays separate from the OnStationary entry in events: a callback
    // added to one is not called by raising the other.
    onStationary = events[static_cast<std::size_t>(EventTypes::OnStationary)];
    // Must come before the two registrations below, since ListOf turns Register away while this is
    // false.
    initialized_ = true;
    // Registered with false, or the first level end would take out the removal itself and later
    // levels would keep their automatic registrations.
    Register(EventTypes::LevelFinish, Callback::Of<&EventManager::AutoUnregister>(*this), false);
    Register(EventTypes::LevelRestart, Callback::Of<&EventManager::AutoUnregister>(*this), false);
}

CallbackList* EventManager::ListOf(EventTypes eventType, const char* operation) {
    if (!initialized_) {
        engine::Log::Error(std::string("EventManager.") + operation + "(" +
                           std::string(EventTypeName(eventType)) +
                           "): the bus is not initialised yet.");
        return nullptr;
    }
    // The value becomes an array index below, so one outside the enumeration has to stop here.
    if (!IsEventType(eventType)) {
        engine::Log::Error(std::string("EventManager.") + operation + ": " +
                           std::to_string(static_cast<int>(eventType)) + " is not an event type.");
        return nullptr;
    }
    return &events[static_cast<std::size_t>(eventType)];
}

void EventManager::Register(EventTypes eventType, const Callback& callback, bool autoUnregister) {
    CallbackList* list = ListOf(eventType, "Register");
    if (!list)
        return;
    list->Add(callback);
    if (autoUnregister)
        autoUnregisterEvents.emplace_back(eventType, callback);
}

void EventManager::Unregister(EventTypes eventType, const Callback& callback) {
    if (CallbackList* list = ListOf(eventType, "Unregister"))
        list->RemoveLast(callback);
}

bool EventManager::InvokeEvent(EventTypes eventType, const EventArgs* eventArgs) {
    CallbackList* list = ListOf(eventType, "InvokeEvent");
    return list ? Raise(*list, eventArgs, eventType) : false;
}

// Runs inside the raise of LevelFinish or LevelRestart. That raise walks the list it began with,
// so automatic callbacks of the same event are still called this once and are gone from the next
// raise.
void EventManager::AutoUnregister(const EventArgs* /*args*/) {
    // Unregister does not touch this list, so walking it while removing is safe.
    for (const EventCallback& record : autoUnregisterEvents)
        Unregister(record.eventType, record.callback);
    for (const EventCallback& record : fastEvents)
        onStationary.RemoveLast(record.callback);
    autoUnregisterEvents.clear();
}

void EventManager::RegisterOnStationary(const Callback& callback, bool autoUnregister) {
    onStationary.Add(callback);
    if (autoUnregister)
        fastEvents.emplace_back(EventTypes::OnStationary, callback);
}

void EventManager::UnregisterOnStationary(const Callback& callback) {
    onStationary.RemoveLast(callback);
    const auto record = std::find_if(fastEvents.begin(), fastEvents.end(), [](const auto& r) {
        return r.eventType == EventTypes::OnStationary;
    });
    if (record != fastEvents.end())
        fastEvents.erase(record);
}

bool EventManager::RunOnStationary(const EventArgs* args) {
    return Raise(onStationary, args, EventTypes::OnStationary);
}

const std::vector<Callback>& EventManager::Callbacks(EventTypes eventType) const {
    static const std::vector<Callback> none;
    // The result is a reference, so the empty answer needs an object that outlives the call.
    return IsEventType(eventType) ? events[static_cast<std::size_t>(eventType)].Items() : none;
}

bool EventManager::Raise(CallbackList& list, const EventArgs* args, EventTypes eventType) {
    if (list.Empty())
        return true;
    // The list as it is now: callbacks added meanwhile wait for the next raise, and callbacks
    // removed meanwhile are still called if not reached yet.
    const auto callbacks = list.Share();
    bool someoneGone = false;
    // One try covers the whole loop: if the second of three callbacks throws, the third is not
    // called, and dead receivers stay listed until a raise gets to the end.
    try {
        for (const Callback& callback : *callbacks)
            if (!callback.Invoke(args))
                someoneGone = true;
    } catch (const std::exception& error) {
        engine::Log::Error("A " + std::string(EventTypeName(eventType)) +
                           " callback failed, the rest of this raise is skipped: " + error.what());
        return false;
    } catch (...) {
        engine::Log::Error("A " + std::string(EventTypeName(eventType)) +
                           " callback failed, the rest of this raise is skipped.");
        return false;
    }
    // Waits until the walk is over and works on the current list, so callbacks added during the
    // raise are kept.
    if (someoneGone)
        list.RemoveDead();
    return true;
}

} // namespace Kel::Managers::Events

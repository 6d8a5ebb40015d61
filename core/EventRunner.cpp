/*
 * Turns plain calls into raises on the main manager's event bus. Methods with values to send build
 * the argument record on the stack and hand its address to Raise, which asks Bus for the event
 * bus. Callbacks finish before the method returns, so a record lives just long enough for them and
 * they must not keep the pointer. Stationary uses the drag channel instead, and SpendCurrency
 * checks the balance before it raises.
 */
#include "core/EventRunner.h"

#include "core/BoolArgs.h"
#include "core/CurrencyArgs.h"
#include "core/CurrencyBalance.h"
#include "core/EventManager.h"
#include "core/IntArgs.h"
#include "core/MainManager.h"
#include "core/Preferences.h"
#include "core/Vector3Args.h"
#include "engine/core/Log.h"

#include <optional>
#include <string>

namespace Kel::Managers::Events {

namespace {

// Asks the main manager on each raise, so no bus pointer is kept here. Callers skip the raise on
// null.
EventManager* Bus(EventTypes eventType) {
    EventManager* bus = MainManager::Instance()->EventManager();
    if (!bus)
        engine::Log::Error("EventRunner: cannot raise " + std::string(EventTypeName(eventType)) +
                           ", the main manager has no event bus yet.");
    return bus;
}

void Raise(EventTypes eventType, const EventArgs* args = nullptr) {
    // The result is dropped: callers are not told when a callback threw, which the bus logs.
    if (EventManager* bus = Bus(eventType))
        bus->InvokeEvent(eventType, args);
}

} // namespace

void EventRunner::LevelStart() {
    const IntArgs args(Data::Preferences().GetInt("Level", 0));
    Raise(EventTypes::LevelStart, &args);
}

void EventRunner::LevelFail() {
    Raise(EventTypes::LevelFail);
}

void EventRunner::LevelSuccess() {
    Raise(EventTypes::LevelSuccess);
}

void EventRunner::LevelRestart() {
    Raise(EventTypes::LevelRestart);
}

void EventRunner::LevelStart2() {
    Raise(EventTypes::LevelStart2);
}

void EventRunner::ButtonDown() {
    Raise(EventTypes::ButtonDown);
}

void EventRunner::ButtonUp() {
    Raise(EventTypes::ButtonUp);
}

void EventRunner::LevelFinish() {
    Raise(EventTypes::LevelFinish);
}

void EventRunner::ChangeVibMode(bool vibModeOn) {
    const BoolArgs args(vibModeOn);
    Raise(EventTypes::VibrationChange, &args);
}

void EventRunner::EarnCurrency(std::int32_t currencyId, std::int32_t amount,
                               bool addIncrementally) {
    // The amount goes out as given; keeping it positive is up to the caller.
    const CurrencyArgs args(currencyId, amount, addIncrementally);
    Raise(EventTypes::CurrencyEarned, &args);
}

bool EventRunner::SpendCurrency(std::int32_t currencyId, std::int32_t amount, bool incremental) {
    const std::string what = "EventRunner.SpendCurrency(" + std::to_string(currencyId) + ", " +
                             std::to_string(amount) + "): ";
    // A negative price would pass the balance check and then add money (or wrap round).
    if (amount < 0) {
        engine::Log::Error(what + "a price is never negative; nothing is spent.");
        return false;
    }
    // A missing balance source and an unknown currency both give an empty balance and are refused
    // alike.
    const CurrencyBalance* balances = MainManager::Instance()->CurrencyBalance();
    const std::optional<std::int32_t> balance =
        balances ? balances->Balance(currencyId) : std::nullopt;
    if (!balance) {
        engine::Log::Error(what + "there is no such currency; nothing is spent.");
        return false;
    }
    // Too little money is an ordinary answer, so it is not logged. With 50 held, a price of 50
    // passes and 51 returns false.
    if (*balance < amount)
        return false;
    // No balance changes in this method itself. The amount is sent without a minus sign; the event
    // type tells callbacks that it is to be taken away.
    const CurrencyArgs args(currencyId, amount, incremental);
    Raise(EventTypes::CurrencySpent, &args);
    return true;
}

void EventRunner::LoadSceneStart(bool levelFinish) {
    const BoolArgs args(levelFinish);
    Raise(EventTypes::LoadSceneStart, &args);
}

void EventRunner::LoadSceneFinish() {
    Raise(EventTypes::LoadSceneFinish);
}

// Reaches callbacks added with RegisterOnStationary; those registered for OnStationary through
// Register are not called.
void EventRunner::Stationary(const Vector3Args& args) {
    // The drag channel is a field of the bus: no per-event lookup.
    if (EventManager* bus = Bus(EventTypes::OnStationary))
        bus->RunOnStationary(&args);
}

void EventRunner::HoldStart(const Vector3Args& args) {
    Raise(EventTypes::OnHoldStart, &args);
}

void EventRunner::HoldFinish(const Vector3Args& args) {
    Raise(EventTypes::OnHoldFinish, &args);
}

} // namespace Kel::Managers::Events

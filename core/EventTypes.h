#pragma once

#include <cstdint>
#include <string_view>

/// Every notification the game sends over the event bus. The values are stable: they index
/// the bus's callback lists.
enum class EventTypes : std::int32_t {
    LevelStart = 0,
    LevelFail = 1,
    LevelSuccess = 2,
    LevelFinish = 3,
    LevelRestart = 4,
    LoadSceneStart = 5,
    LoadSceneFinish = 6,
    ProgressChange = 7,
    VibrationChange = 8,
    CurrencyEarned = 9,
    CurrencySpent = 10,
    BoughtItem = 11,
    LevelLoaded = 12,
    OnStationary = 13,
    OnHoldStart = 14,
    OnHoldFinish = 15,
    ButtonDown = 16,
    ButtonUp = 17,
    LevelStart2 = 18,
    RewardedOpen = 19,
    ADSOpen = 20,
    ADSClose = 21,
};

/// Number of event types; values run from 0 to EventTypeCount - 1.
inline constexpr int EventTypeCount = 22;

/// True for a value that names an event type.
constexpr bool IsEventType(EventTypes type) {
    const auto value = static_cast<std::int32_t>(type);
    return value >= 0 && value < EventTypeCount;
}

/// The member's name ("LevelFinish"), for log lines; "unknown event" for other values.
constexpr std::string_view EventTypeName(EventTypes type) {
    constexpr std::string_view names[EventTypeCount] = {
        "LevelStart",     "LevelFail",       "LevelSuccess",   "LevelFinish",     "LevelRestart",
        "LoadSceneStart", "LoadSceneFinish", "ProgressChange", "VibrationChange", "CurrencyEarned",
        "CurrencySpent",  "BoughtItem",      "LevelLoaded",    "OnStationary",    "OnHoldStart",
        "OnHoldFinish",   "ButtonDown",      "ButtonUp",       "LevelStart2",     "RewardedOpen",
        "ADSOpen",        "ADSClose"};
    return IsEventType(type) ? names[static_cast<std::int32_t>(type)] : "unknown event";
}

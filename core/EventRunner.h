#pragma once

#include <cstdint>

namespace Kel::Managers::Events {

class Vector3Args;

/// The common raises, each on the main manager's event bus, building the argument record
/// itself. Nothing is raised (an error is logged) while there is no bus.
class EventRunner {
public:
    /// Raises LevelStart with the stored level number "Level" (0 when absent).
    static void LevelStart();
    static void LevelFail();
    static void LevelSuccess();
    static void LevelRestart();
    static void LevelStart2();
    static void ButtonDown();
    static void ButtonUp();
    static void LevelFinish();
    /// Raises VibrationChange with the new vibration state.
    static void ChangeVibMode(bool vibModeOn);
    /// Raises CurrencyEarned; `amount` is positive.
    static void EarnCurrency(std::int32_t currencyId, std::int32_t amount, bool addIncrementally);
    /// Raises CurrencySpent only when currency `currencyId` holds at least `amount` (a
    /// balance equal to the price is enough); true exactly when it raised. A negative amount
    /// or an unknown currency raises nothing (logged), so no spending can take an amount
    /// below 0.
    static bool SpendCurrency(std::int32_t currencyId, std::int32_t amount, bool incremental);
    /// Raises LoadSceneStart; `levelFinish` is true when moving on to the next level.
    static void LoadSceneStart(bool levelFinish);
    static void LoadSceneFinish();
    /// Hands a drag update to the stationary channel (not the OnStationary event).
    static void Stationary(const Vector3Args& args);
    static void HoldStart(const Vector3Args& args);
    static void HoldFinish(const Vector3Args& args);
};

} // namespace Kel::Managers::Events

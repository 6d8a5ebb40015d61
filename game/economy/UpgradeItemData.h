#pragma once

#include "engine/math/KeyframeCurve.h"
#include "engine/ui/Callbacks.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Kel::GameMechanics::IncrementalIdle {

/// One persistent upgrade bought with money (currency 0): its level, a price that grows with
/// every level, and a value that follows `valueCurve` from `minValue` to `maxValue` as the
/// level rises to `maxLevel`. The level and the price are saved under `name` + "lvl" and
/// `name` + "Price", always together in one commit (with the money, for a purchase); when
/// that save fails, the level is not gained and nothing in memory changes.
class UpgradeItemData {
public:
    std::string name;
    /// The current effect value.
    float value = 0.0f;
    /// Shape of the value over the levels: evaluated at level ÷ maxLevel, clamped to 0..1.
    engine::KeyframeCurve valueCurve;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    std::int32_t currentLevel = 0;
    /// Above 0.
    std::int32_t maxLevel = 1;
    float startPrice = 0.0f;
    float costPerUpdate = 0.0f;
    float coefficient = 1.0f;
    /// Divides every price step; never 0.
    float fixedNumber = 1.0f;
    /// Price of the next level.
    float currentPrice = 0.0f;
    /// After every level gained, bought or free (not when the level is rebuilt by SetLevel2).
    engine::Callbacks<> OnLevelUp;
    /// Inside the save of every level gained, bought or free, with the value it brings, before
    /// anything in memory changes: what a listener saves here lands in the same commit as the
    /// level, or not at all.
    engine::Callbacks<float> OnLevelSaving;

    /// currentLevel ÷ maxLevel within 0..1 (0 when maxLevel is 0).
    float Progression() const;
    /// The price as shown and charged: currentPrice truncated toward zero.
    std::int32_t CurrentPrice() const;

    /// Loads the level and the price from the store and computes the value. A saved level or
    /// price that cannot be right (a damaged save) is logged and replaced in memory only.
    void Initialize();
    /// Buys one level: false at the last level, when the money is below currentPrice (the
    /// untruncated price) or when the purchase could not be saved; otherwise spends
    /// CurrentPrice, gains the level, vibrates and raises OnLevelUp.
    bool Upgrade();
    /// Gains one level without paying, unless at the last level or when it cannot be saved.
    void FreeUpgrade();
    /// True while a level can still be gained.
    bool MaxLevelCheck() const;
    /// Saves currentLevel.
    void SetLevel();
    /// Rebuilds the upgrade as if exactly `targetLevel` levels had been gained from scratch, in
    /// one save; OnLevelUp is not raised. When the save fails, the upgrade reloads what the
    /// save still holds.
    void SetLevel2(std::int32_t targetLevel);
    /// Saves level 0 and startPrice; the fields in memory stay as they are.
    void ResetData();

    /// The value at `level`.
    float ValueAt(std::int32_t level) const;
    /// The price step paid on reaching `level`: costPerUpdate × coefficient × level ÷
    /// fixedNumber, rounded to the nearest whole number, halves to the even one.
    std::int32_t PriceStep(std::int32_t level) const;
    /// The price of the next level after `level` levels, from startPrice.
    double PriceAfter(std::int32_t level) const;

    std::string LevelKey() const { return name + "lvl"; }
    std::string PriceKey() const { return name + "Price"; }

private:
    /// Gains one level: computes the value, adds the step to the price and saves both.
    void Calculate();
    /// Gains one level in memory only.
    void Advance();
    /// The price once the next level is gained.
    float NextPrice() const;
    /// Saves a level and its price as one; false when that failed.
    bool SaveLevel(std::int32_t level, float price) const;
    /// Saves the next level, its price, what OnLevelSaving adds and what `alongside` writes,
    /// as one; false when that failed.
    bool SaveNextLevel(const std::function<void()>& alongside);
    /// Vibrates and raises OnLevelUp.
    void LevelGained();
};

} // namespace Kel::GameMechanics::IncrementalIdle

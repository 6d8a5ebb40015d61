#pragma once

#include "engine/render/Sprite.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Kel::Managers::Events {
class EventArgs;
}

namespace Kel::Managers::Currencies {

/// One of the game's currencies: a whole amount with an icon and a sign, saved under
/// "Currency" + its index. Currency 0 is the money.
class Currency {
public:
    /// The icon of the counter and of flying currency icons.
    std::shared_ptr<const engine::Sprite> currencyImage;
    /// The sign the counter shows.
    std::string currencySign;
    /// The current amount; for a currency that resets, the authored value is only its amount
    /// until the first level is loaded.
    std::int32_t currencyAmount = 0;
    /// Zeroed at every LevelLoaded instead of being kept across levels.
    bool resetOnLevelChange = false;

    /// The index in the currency list, assigned by Initialize.
    std::int32_t CurrencyId() const { return currencyId; }
    /// The preference key of a currency index: "Currency" + the index in decimal.
    static std::string PrefKey(std::int32_t cId);

    /// Takes the index; a resetting currency subscribes Reset to LevelLoaded (for the whole
    /// run), any other loads its saved amount (0 when never saved).
    void Initialize(std::int32_t cId);
    /// Adds and saves. The amount stops at the largest 32-bit value instead of wrapping
    /// round; a negative amount is refused (logged).
    void Earn(std::int32_t earningsAmount);
    /// Subtracts and saves. The amount never goes below 0; a negative amount is refused
    /// (logged).
    void Spend(std::int32_t spentAmount);
    /// LevelLoaded handler: saves 0 and sets the amount to 0.
    void Reset(const Events::EventArgs* args);
    /// Saves the amount under the currency's key.
    void SetPref();

private:
    std::int32_t currencyId = 0;
};

} // namespace Kel::Managers::Currencies

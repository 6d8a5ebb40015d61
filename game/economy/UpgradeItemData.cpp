#include "game/economy/UpgradeItemData.h"

#include "core/CurrencyBalance.h"
#include "core/EventRunner.h"
#include "core/MainManager.h"
#include "core/Preferences.h"
#include "data/Currency.h"
#include "engine/core/Log.h"
#include "services/HapticController.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>
#include <optional>

namespace Kel::GameMechanics::IncrementalIdle {

namespace {

constexpr std::int32_t Money = 0;
constexpr double IntMax = std::numeric_limits<std::int32_t>::max();

std::int32_t ToInt(double value) {
    if (!std::isfinite(value))
        return value < 0 ? std::numeric_limits<std::int32_t>::min()
                         : std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(value, -IntMax - 1, IntMax));
}

} // namespace

float UpgradeItemData::Progression() const {
    if (maxLevel == 0)
        return 0.0f;
    return std::clamp(static_cast<float>(currentLevel) / static_cast<float>(maxLevel), 0.0f, 1.0f);
}

std::int32_t UpgradeItemData::CurrentPrice() const {
    return ToInt(std::trunc(static_cast<double>(currentPrice)));
}

float UpgradeItemData::ValueAt(std::int32_t level) const {
    const float t = maxLevel != 0 ? static_cast<float>(level) / static_cast<float>(maxLevel) : 0.0f;
    const float c = std::clamp(valueCurve.Evaluate(t), 0.0f, 1.0f);
    return minValue + (maxValue - minValue) * c;
}

std::int32_t UpgradeItemData::PriceStep(std::int32_t level) const {
    const float step = (costPerUpdate * coefficient) * static_cast<float>(level) / fixedNumber;
    // The default rounding mode rounds halves to the even neighbour.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const float rounded = std::nearbyint(step);
    std::fesetround(mode);
    return ToInt(rounded);
}

double UpgradeItemData::PriceAfter(std::int32_t level) const {
    double price = startPrice;
    for (std::int32_t k = 1; k <= level; ++k)
        price += PriceStep(k);
    return price;
}

void UpgradeItemData::Initialize() {
    engine::PreferenceStore& store = Data::Preferences();
    const std::int32_t stored = store.GetInt(LevelKey(), 0);
    currentLevel = std::clamp(stored, 0, std::max(maxLevel, 0));
    if (currentLevel != stored)
        engine::Log::Error("UpgradeItemData: the saved level " + std::to_string(stored) + " of \"" +
                           name + "\" is outside 0.." + std::to_string(maxLevel) +
                           "; it is taken as " + std::to_string(currentLevel) + ".");
    const float price = store.GetFloat(PriceKey(), startPrice);
    if (std::isfinite(price) && price >= 0.0f && price <= IntMax) {
        currentPrice = price;
    } else {
        // A price that cannot be shown or charged: the one the level leads to, kept in memory
        // only, so that the damaged save stays as it is.
        currentPrice = static_cast<float>(PriceAfter(currentLevel));
        engine::Log::Error("UpgradeItemData: the saved price of \"" + name +
                           "\" is damaged; the price of level " + std::to_string(currentLevel) +
                           " is used.");
    }
    value = ValueAt(currentLevel);
}

bool UpgradeItemData::MaxLevelCheck() const {
    return currentLevel < maxLevel;
}

bool UpgradeItemData::Upgrade() {
    if (!MaxLevelCheck())
        return false;
    const Managers::CurrencyBalance* balances =
        Managers::MainManager::Instance()->CurrencyBalance();
    const std::optional<std::int32_t> money = balances ? balances->Balance(Money) : std::nullopt;
    if (!money || currentPrice > static_cast<float>(*money))
        return false;
    const std::int32_t price = CurrentPrice();
    if (price < 0 || *money < price)
        return false;
    // One purchase is one save: the money, the level and the price are written together before
    // anything changes, so a failed save leaves the game as it was (logged by the store).
    const bool saved = SaveNextLevel([&] {
        Data::Preferences().SetInt(Managers::Currencies::Currency::PrefKey(Money), *money - price);
    });
    if (!saved)
        return false;
    // The money is gone, and every button has seen it, before the level is gained; its save
    // writes again what is saved already.
    if (!Managers::Events::EventRunner::SpendCurrency(Money, price, false))
        return false;
    Advance();
    LevelGained();
    return true;
}

void UpgradeItemData::FreeUpgrade() {
    if (!MaxLevelCheck())
        return;
    if (!SaveNextLevel(nullptr))
        return;
    Advance();
    LevelGained();
}

void UpgradeItemData::LevelGained() {
    Utility::HapticController::Instance()->Vibrate(Utility::HapticKind::Success);
    OnLevelUp.Invoke();
}

float UpgradeItemData::NextPrice() const {
    return currentPrice + static_cast<float>(PriceStep(currentLevel + 1));
}

void UpgradeItemData::Advance() {
    ++currentLevel;
    value = ValueAt(currentLevel);
    currentPrice += static_cast<float>(PriceStep(currentLevel));
}

void UpgradeItemData::Calculate() {
    Advance();
    SaveLevel(currentLevel, currentPrice);
}

bool UpgradeItemData::SaveLevel(std::int32_t level, float price) const {
    // A level without its price would sell the next level at the old price.
    engine::PreferenceStore& store = Data::Preferences();
    return store.WriteTogether([&] {
        store.SetInt(LevelKey(), level);
        store.SetFloat(PriceKey(), price);
    });
}

bool UpgradeItemData::SaveNextLevel(const std::function<void()>& alongside) {
    return Data::Preferences().WriteTogether([&] {
        if (alongside)
            alongside();
        SaveLevel(currentLevel + 1, NextPrice());
        OnLevelSaving.Invoke(ValueAt(currentLevel + 1));
    });
}

void UpgradeItemData::SetLevel() {
    Data::Preferences().SetInt(LevelKey(), currentLevel);
}

void UpgradeItemData::SetLevel2(std::int32_t targetLevel) {
    const std::int32_t levels = std::clamp(targetLevel, 0, std::max(maxLevel, 0));
    const bool saved = Data::Preferences().WriteTogether([&] {
        ResetData();
        Initialize();
        for (std::int32_t i = 0; i < levels; ++i)
            Calculate();
    });
    // The save is as it was: so is the upgrade.
    if (!saved)
        Initialize();
}

void UpgradeItemData::ResetData() {
    SaveLevel(0, startPrice);
}

} // namespace Kel::GameMechanics::IncrementalIdle

/*
 * Keeps one currency's amount in memory and writes it to the preferences on every change.
 * Initialize must come first, because the index it sets forms the key for all later saves. It then
 * either subscribes Reset to level loads or reads the saved amount.
 */
#include "data/Currency.h"

#include "core/Callback.h"
#include "core/EventManager.h"
#include "core/MainManager.h"
#include "core/Preferences.h"
#include "engine/core/Log.h"

#include <cstdint>
#include <limits>

namespace Kel::Managers::Currencies {

namespace {

// Returns true when the amount was refused, so callers leave before touching the balance; 0
// passes.
bool RefuseNegative(std::int32_t amount, std::int32_t currencyId, const char* operation) {
    if (amount >= 0)
        return false;
    engine::Log::Error("Currency " + std::to_string(currencyId) + ": " + operation + " of " +
                       std::to_string(amount) +
                       " refused; amounts to add or remove are never negative.");
    return true;
}

} // namespace

std::string Currency::PrefKey(std::int32_t cId) {
    return "Currency" + std::to_string(cId);
}

void Currency::Initialize(std::int32_t cId) {
    if (resetOnLevelChange) {
        if (Events::EventManager* bus = MainManager::Instance()->EventManager())
            bus->Register(EventTypes::LevelLoaded, Events::Callback::Of<&Currency::Reset>(*this));
        else
            engine::Log::Error("Currency " + std::to_string(cId) +
                               ": there is no event bus; it will not reset on level change.");
        // Reset builds its key from this index, so it must be set before the first LevelLoaded
        // arrives. The saved amount is not read on this path.
        currencyId = cId;
        return;
    }
    currencyId = cId;
    currencyAmount = Data::Preferences().GetInt(PrefKey(cId), 0);
    if (currencyAmount < 0) {
        // Only a hand-edited save holds this; the counter never shows it as it is.
        engine::Log::Error("Currency " + std::to_string(cId) + ": the stored amount " +
                           std::to_string(currencyAmount) + " is below 0; it is set to 0.");
        currencyAmount = 0;
        SetPref();
    }
}

void Currency::Earn(std::int32_t earningsAmount) {
    if (RefuseNegative(earningsAmount, currencyId, "an earning"))
        return;
    // Saturates: a wrapped amount would turn a fortune into a debt.
    const std::int64_t sum = std::int64_t{currencyAmount} + earningsAmount;
    // 2147483600 plus 100 is 2147483700 in 64 bits, above the limit, so 2147483647 is stored.
    currencyAmount = static_cast<std::int32_t>(sum > std::numeric_limits<std::int32_t>::max()
                                                   ? std::numeric_limits<std::int32_t>::max()
                                                   : sum);
    SetPref();
}

void Currency::Spend(std::int32_t spentAmount) {
    if (RefuseNegative(spentAmount, currencyId, "a spending"))
        return;
    // Spending 50 from 30 gives -20 and stores 0. The shortfall is not reported, so a caller that
    // needs the full price paid must check the balance beforehand.
    const std::int64_t rest = std::int64_t{currencyAmount} - spentAmount;
    currencyAmount = static_cast<std::int32_t>(rest < 0 ? 0 : rest);
    SetPref();
}

void Currency::Reset(const Events::EventArgs*) {
    Data::Preferences().SetInt(PrefKey(currencyId), 0);
    currencyAmount = 0;
}

void Currency::SetPref() {
    Data::Preferences().SetInt(PrefKey(currencyId), currencyAmount);
}

} // namespace Kel::Managers::Currencies

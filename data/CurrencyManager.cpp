/*
 * Turns currency events into changes on one list, where a currency's index is its id. Initialize
 * subscribes the two handlers and gives each currency its index. From then on an event goes
 * through Target, which checks the record's type and id, and the handler passes the amount to the
 * currency found.
 */
#include "data/CurrencyManager.h"

#include "core/Callback.h"
#include "core/CurrencyArgs.h"
#include "core/EventManager.h"
#include "core/MainManager.h"
#include "engine/core/Log.h"

#include <cstddef>
#include <string>

namespace Kel::Managers {

namespace {

// The change a record asks for, or nullptr (logged) when it names no currency.
Currencies::Currency* Target(CurrencyManager& manager, const Events::EventArgs* args,
                             const char* handler) {
    // The cast yields nullptr for a null args as well as for a record of another type, so one test
    // covers both.
    const auto* change = dynamic_cast<const Events::CurrencyArgs*>(args);
    if (!change) {
        engine::Log::Error(std::string("CurrencyManager.") + handler +
                           ": the event carries no currency change; nothing changes.");
        return nullptr;
    }
    Currencies::Currency* currency = manager.Find(change->currencyId);
    if (!currency)
        engine::Log::Error(std::string("CurrencyManager.") + handler + ": there is no currency " +
                           std::to_string(change->currencyId) + "; nothing changes.");
    return currency;
}

} // namespace

void CurrencyManager::Initialize() {
    Events::EventManager* bus = MainManager::Instance()->EventManager();
    if (!bus) {
        engine::Log::Error("CurrencyManager: there is no event bus; currencies do not change.");
        // Returning here also skips the loop below, so without a bus no currency is given its
        // index.
        return;
    }
    bus->Register(EventTypes::CurrencyEarned,
                  Events::Callback::Of<&CurrencyManager::EarnMoney>(*this));
    bus->Register(EventTypes::CurrencySpent,
                  Events::Callback::Of<&CurrencyManager::SpendMoney>(*this));
    for (std::size_t i = 0; i < currencies.size(); ++i)
        currencies[i].Initialize(static_cast<std::int32_t>(i));
}

void CurrencyManager::EarnMoney(const Events::EventArgs* args) {
    // Target returns a currency only after its own dynamic_cast succeeded, which is what makes the
    // unchecked static_cast below valid.
    if (Currencies::Currency* currency = Target(*this, args, "EarnMoney"))
        currency->Earn(static_cast<const Events::CurrencyArgs*>(args)->changeAmount);
}

void CurrencyManager::SpendMoney(const Events::EventArgs* args) {
    if (Currencies::Currency* currency = Target(*this, args, "SpendMoney"))
        currency->Spend(static_cast<const Events::CurrencyArgs*>(args)->changeAmount);
}

Currencies::Currency* CurrencyManager::Find(std::int32_t currencyId) {
    // With three currencies, ids 0 to 2 pass, while -1 and 3 give nullptr.
    if (currencyId < 0 || static_cast<std::size_t>(currencyId) >= currencies.size())
        return nullptr;
    return &currencies[static_cast<std::size_t>(currencyId)];
}

// An unknown id gives an empty optional, which a caller can tell apart from a balance of 0.
std::optional<std::int32_t> CurrencyManager::Balance(std::int32_t currencyId) const {
    if (currencyId < 0 || static_cast<std::size_t>(currencyId) >= currencies.size())
        return std::nullopt;
    return currencies[static_cast<std::size_t>(currencyId)].currencyAmount;
}

} // namespace Kel::Managers

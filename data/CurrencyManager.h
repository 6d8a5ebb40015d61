#pragma once

#include "core/CurrencyBalance.h"
#include "data/Currency.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Kel::Managers {

namespace Events {
class EventArgs;
}

/// The game's currencies, the only place where an amount changes: it applies CurrencyEarned
/// and CurrencySpent. A currency's identity everywhere is its index in `currencies`.
class CurrencyManager final : public CurrencyBalance {
public:
    /// The authored currencies; the list must not change size once Initialize has run (the
    /// resetting ones are subscribed by address).
    std::vector<Currencies::Currency> currencies;

    /// Called once at start-up, right after the event bus is made: subscribes EarnMoney to
    /// CurrencyEarned and SpendMoney to CurrencySpent (for the whole run), then initialises
    /// every currency with its index.
    void Initialize();
    /// CurrencyEarned handler: adds the record's amount to its currency and saves it.
    void EarnMoney(const Events::EventArgs* args);
    /// CurrencySpent handler: removes the record's amount from its currency and saves it.
    /// The balance is checked before the event is raised (EventRunner::SpendCurrency).
    void SpendMoney(const Events::EventArgs* args);

    /// The currency with that index, or nullptr when there is none.
    Currencies::Currency* Find(std::int32_t currencyId);
    std::optional<std::int32_t> Balance(std::int32_t currencyId) const override;
};

} // namespace Kel::Managers

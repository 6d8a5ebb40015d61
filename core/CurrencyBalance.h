#pragma once

#include <cstdint>
#include <optional>

namespace Kel::Managers {

/// How much of a currency the player holds, as the event runner checks it before anything is
/// spent. The currency manager answers; the main manager hands it out, so the event runner
/// needs nothing of the folder that keeps the currencies.
class CurrencyBalance {
public:
    /// The amount held of currency `currencyId`; nothing when there is no such currency.
    virtual std::optional<std::int32_t> Balance(std::int32_t currencyId) const = 0;

protected:
    ~CurrencyBalance() = default;
};

} // namespace Kel::Managers

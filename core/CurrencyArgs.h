#pragma once

#include "core/EventArgs.h"

#include <cstdint>

namespace Kel::Managers::Events {

/// A change of one currency: which one (index into the currency list), the positive amount
/// to add or remove, and whether the display counts up to the new amount.
class CurrencyArgs : public EventArgs {
public:
    CurrencyArgs(std::int32_t currencyId, std::int32_t changeAmount, bool addIncrementally)
        : currencyId(currencyId), changeAmount(changeAmount), addIncrementally(addIncrementally) {}

    std::int32_t currencyId;
    std::int32_t changeAmount;
    bool addIncrementally;
};

} // namespace Kel::Managers::Events

#pragma once

#include "core/EventArgs.h"

#include <cstdint>

namespace Kel::Managers::Events {

/// One whole number; `LevelStart` sends the stored level number in it.
class IntArgs : public EventArgs {
public:
    explicit IntArgs(std::int32_t value) : value(value) {}

    std::int32_t value;
};

} // namespace Kel::Managers::Events

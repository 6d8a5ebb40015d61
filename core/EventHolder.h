#pragma once

#include "core/CallbackList.h"

namespace Kel::Managers::Events {

/// Holds the empty callback list that a new event entry starts from.
template <class T>
struct EventHolder {
    CallbackList OnEvent;
};

} // namespace Kel::Managers::Events

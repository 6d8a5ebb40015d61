#pragma once

#include "core/Callback.h"
#include "core/EventTypes.h"

namespace Kel::Managers::Events {

/// One registration to undo later: the event and the callback registered for it.
struct EventCallback {
    EventCallback(EventTypes eventType, Callback callback)
        : eventType(eventType), callback(callback) {}

    EventTypes eventType;
    Callback callback;
};

} // namespace Kel::Managers::Events

#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Callbacks.h"

namespace Kel::Utility {

/// Lets anything that can call an operation (an animation, a button) set off the callbacks
/// bound to it in the editor.
class KelEventTrigger : public engine::Component {
public:
    /// The bound callbacks, called in the order they were added.
    engine::Callbacks<> myEvent;

    /// Calls every callback of `myEvent`.
    void Raise();
};

} // namespace Kel::Utility

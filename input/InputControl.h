#pragma once

#include "engine/scene/Component.h"

namespace Kel::InputSystem {

/// A touch controller the input manager switches on: it turns pointer gestures into the
/// hold events of the event bus (OnHoldStart, the stationary channel, OnHoldFinish). The
/// base does nothing; a scene without a controller can still hold one.
class InputControl : public engine::Component {
public:
    /// Takes what the controller needs from its own object; once, at start-up.
    virtual void Initialize() {}
    /// Starts or stops listening to the pointer.
    virtual void SetInput(bool /*enabled*/) {}
};

} // namespace Kel::InputSystem

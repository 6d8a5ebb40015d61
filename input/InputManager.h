#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Kel::InputSystem {
class InputControl;
}

namespace Kel::Managers {

/// Owns the touch controller of the manager scene and switches it on at start-up.
class InputManager : public engine::Component {
public:
    /// The scene's controller (set by the manager scene).
    engine::Ref<InputSystem::InputControl> controlSystem;

    /// Once, at start-up after the level flow: initialises the controller and enables it.
    void Initialize();
};

} // namespace Kel::Managers

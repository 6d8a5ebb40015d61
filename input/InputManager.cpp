/*
 * Initialises the assigned controller before letting it listen, so that no gesture reaches it
 * unprepared; a missing controller fails the requirement.
 */
#include "input/InputManager.h"

#include "engine/core/Log.h"
#include "input/InputControl.h"

namespace Kel::Managers {

void InputManager::Initialize() {
    InputSystem::InputControl* control = controlSystem.Get();
    ENGINE_REQUIRE(control, "InputManager.Initialize: no input control is assigned; touches "
                            "raise no hold events");
    control->Initialize();
    control->SetInput(true);
}

} // namespace Kel::Managers

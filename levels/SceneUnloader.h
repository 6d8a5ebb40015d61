#pragma once

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

namespace Kel::Managers::Scene {

/// Sits in the boot scene "EmptyScene": clears out every other scene but the manager
/// scene, makes sure the manager scene is there, starts the managers and then removes the
/// boot scene.
class SceneUnloader : public engine::Component {
protected:
    /// Runs the boot routine.
    void OnStart() override;

private:
    engine::Routine BootRoutine();
};

} // namespace Kel::Managers::Scene

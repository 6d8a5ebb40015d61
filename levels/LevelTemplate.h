#pragma once

#include "core/KelBehaviour.h"

namespace Kel::Managers::Scene {

/// The component on the root object of every level template.
class LevelTemplate : public Game::KelBehaviour {
public:
    /// Writes "Initalized Level: " and the level object's name to the log.
    void OnSceneLoadComplete() override;
    /// Called when a placed level is replaced; a level template holds nothing to release.
    virtual void Dispose();
};

} // namespace Kel::Managers::Scene

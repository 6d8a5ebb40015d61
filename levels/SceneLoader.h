#pragma once

#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace Kel::Utility {

/// Replaces every loaded scene with one of `sceneNames`, chosen by the stored level number,
/// when it starts. Acts only where a scene holds it.
class SceneLoader : public engine::Component {
public:
    std::vector<std::string> sceneNames;

protected:
    /// Loads `sceneNames["Level" mod length]` in single mode, or `sceneNames[0]` when no
    /// "Level" is stored.
    void OnStart() override;
};

} // namespace Kel::Utility

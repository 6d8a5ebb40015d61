#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "levels/LevelInfo.h"

#include <vector>

namespace Kel::Bowline {

/// The level's own settings: picks one of the level's variants by the stored level number.
class LevelController : public engine::Component {
public:
    /// The chosen variant's level information; set when the component is created.
    engine::Ref<::Kel::Bowline::LevelInfo> LevelInfo;
    /// The variants; only the chosen one is activated, the others stay as they were made.
    std::vector<engine::Ref<engine::SceneObject>> levels;

protected:
    /// Activates `levels["Level" mod length]` and takes its LevelInfo.
    void OnCreate() override;
};

} // namespace Kel::Bowline

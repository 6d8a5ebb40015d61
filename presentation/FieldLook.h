#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

#include <memory>

class ColorController;
class ColorPalette;

namespace engine {
class Material;
}
namespace Kel::Managers::Events {
class EventArgs;
}

namespace Kel::Bowline {

class LevelLook;

/// Dresses the stage's field for each level that loads: the ground, the path and the sky
/// take the level's LevelLook, and a level without one gets the stage's own colours back.
/// Lives with the stage for the whole run and hears of loaded levels through the main
/// manager's event bus.
class FieldLook : public engine::Component {
public:
    std::shared_ptr<engine::Material> groundMaterial;
    std::shared_ptr<engine::Material> pathMaterial;
    engine::Ref<ColorController> sky;

    /// Puts on the look of the first LevelLook in the loaded scenes.
    void LevelLoaded(const Managers::Events::EventArgs* args);
    /// Puts on `look`; nullptr: the stage's own look.
    void Apply(const LevelLook* look);

protected:
    /// Remembers the stage's own look and subscribes to LevelLoaded for the whole run.
    void OnCreate() override;

private:
    engine::Color ownGround_;
    engine::Color ownPath_;
    std::shared_ptr<const ColorPalette> ownSky_;
};

} // namespace Kel::Bowline

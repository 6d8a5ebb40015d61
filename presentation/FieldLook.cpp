#include "presentation/FieldLook.h"

#include "core/Callback.h"
#include "core/EventManager.h"
#include "core/EventTypes.h"
#include "core/MainManager.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "presentation/ColorController.h"
#include "presentation/LevelLook.h"

namespace Kel::Bowline {

void FieldLook::OnCreate() {
    if (groundMaterial)
        ownGround_ = groundMaterial->Colour();
    if (pathMaterial)
        ownPath_ = pathMaterial->Colour();
    if (ColorController* colours = sky.Get())
        ownSky_ = colours->colorPalette;

    // A stage without the managers has no levels to dress for (and looks, not makes one).
    auto* main = engine::Runtime::Current().Scenes().FindFirst<Managers::MainManager>(true);
    if (!main)
        return;
    // Now rather than at the start, so a new palette is in place before the sky moves on
    // for the loaded level.
    if (Managers::Events::EventManager* events = main->EventManager())
        events->Register(EventTypes::LevelLoaded,
                         Managers::Events::Callback::Of<&FieldLook::LevelLoaded>(*this));
    else
        engine::Log::Error("FieldLook: no event bus to hear of loaded levels from");
}

void FieldLook::LevelLoaded(const Managers::Events::EventArgs*) {
    // The level before has been unloaded by the time the next one has loaded.
    Apply(engine::Runtime::Current().Scenes().FindFirst<LevelLook>());
}

void FieldLook::Apply(const LevelLook* look) {
    if (groundMaterial)
        groundMaterial->SetColour(look ? look->groundColor : ownGround_);
    if (pathMaterial)
        pathMaterial->SetColour(look ? look->pathColor : ownPath_);
    if (ColorController* colours = sky.Get())
        colours->UsePalette(look && look->skyPalette ? look->skyPalette : ownSky_);
}

} // namespace Kel::Bowline

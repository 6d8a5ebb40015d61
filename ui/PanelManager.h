#pragma once

#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class CanvasGroup;
}

namespace Kel::Managers::Events {
class EventArgs;
}

namespace Kel::Managers::Menu {

/// A screen panel that fades in and out by the opacity of the canvas group on its object.
/// It takes input only once fully shown and keeps taking it while it fades out. Every panel
/// of the menu derives from it.
class PanelManager : public engine::Component {
public:
    /// Found on the panel's own object by Initialize.
    engine::Ref<engine::CanvasGroup> canvasGroup;
    /// Seconds for a fade from opacity 0 to 1.
    float appearTime = 0.3f;
    /// Seconds for a fade from opacity 1 to 0.
    float disappearTime = 0.3f;
    /// Fades follow real time instead of game time: for a panel that is up while the game's
    /// clock stands still, which would otherwise never finish fading in.
    bool fadeInRealTime = false;
    /// The fade that is running, if any.
    engine::RoutineHandle appearDisappearRoutine;

    /// Finds the canvas group on the panel's object.
    virtual void Initialize();
    /// Stops the running fade and fades in from the current opacity; once at 1 the panel
    /// blocks the pointer and is interactive. `eventArgs` is not read.
    virtual void Appear(const Events::EventArgs* eventArgs);
    /// Stops the running fade and fades out from the current opacity; once at 0 the panel
    /// lets the pointer through and is not interactive.
    virtual void Disappear();
    /// Stops the running fade, if any, leaving the opacity where it is.
    void StopAppearDisappearRoutine();

private:
    engine::Routine FadeIn();
    engine::Routine FadeOut();
};

} // namespace Kel::Managers::Menu

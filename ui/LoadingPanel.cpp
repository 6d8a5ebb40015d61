/*
 * Hands the panel's transitions to the circle: Appear closes it, Disappear opens it, and Close
 * deactivates the panel's object.
 */
#include "ui/LoadingPanel.h"

#include "core/BoolArgs.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "ui/LooneyToonsScript.h"

namespace Kel::Managers::Menu {

void LoadingPanel::Appear(const Events::EventArgs* args) {
    // The cast gives null for missing arguments or another type, so only a BoolArgs holding true
    // passes finishGame as true.
    const auto* finish = dynamic_cast<const Events::BoolArgs*>(args);
    const bool finishGame = finish && finish->value;
    LooneyToonsScript* circle = looneyToons.Get();
    ENGINE_REQUIRE(circle, "LoadingPanel: there is no circle transition; the level does not "
                           "change.");
    circle->CloseTheCircle(appearTime, finishGame);
}

void LoadingPanel::Disappear() {
    LooneyToonsScript* circle = looneyToons.Get();
    ENGINE_REQUIRE(circle, "LoadingPanel: there is no circle transition to open.");
    circle->OpenTheCircle(disappearTime);
}

void LoadingPanel::Close() {
    Owner().SetActive(false);
}

} // namespace Kel::Managers::Menu

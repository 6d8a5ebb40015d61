/*
 * Turns a press of the restart button into a fade-out followed by a scene load request.
 */
#include "ui/FailPanel.h"

#include "core/EventRunner.h"

namespace Kel::Managers::Menu {

void FailPanel::HandleRestartButton() {
    Disappear();
    Events::EventRunner::LoadSceneStart(false);
}

} // namespace Kel::Managers::Menu

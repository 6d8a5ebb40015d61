/*
 * Starts the win panel's fade-out, then requests the level change.
 */
#include "ui/WinPanel.h"

#include "core/EventRunner.h"

namespace Kel::Managers::Menu {

void WinPanel::HandleNextLevel() {
    Disappear();
    Events::EventRunner::LoadSceneStart(true);
}

} // namespace Kel::Managers::Menu

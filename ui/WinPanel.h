#pragma once

#include "ui/PanelManager.h"

namespace Kel::Managers::Menu {

/// The panel shown when a level is won.
class WinPanel : public PanelManager {
public:
    /// The panel's next-level button: fades the panel out and moves on to the next level
    /// through the circle transition (LoadSceneStart with true).
    void HandleNextLevel();
};

} // namespace Kel::Managers::Menu

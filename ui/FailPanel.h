#pragma once

#include "ui/PanelManager.h"

namespace Kel::Managers::Menu {

/// The panel shown when a level is lost.
class FailPanel : public PanelManager {
public:
    /// The panel's restart button: fades the panel out and restarts the level through the
    /// circle transition (LoadSceneStart with false).
    void HandleRestartButton();
};

} // namespace Kel::Managers::Menu

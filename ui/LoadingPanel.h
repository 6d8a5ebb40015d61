#pragma once

#include "engine/core/Ref.h"
#include "ui/PanelManager.h"

class LooneyToonsScript;

namespace Kel::Managers::Menu {

/// Covers every level change with the circle transition. Appearing closes the circle (in
/// `appearTime` seconds), disappearing opens it again (in `disappearTime` seconds); the
/// closed circle is what raises LevelFinish or LevelRestart.
class LoadingPanel : public PanelManager {
public:
    /// The circle transition on this panel.
    engine::Ref<LooneyToonsScript> looneyToons;

    /// Closes the circle; a BoolArgs that is true moves on to the next level once closed,
    /// anything else restarts the level.
    void Appear(const Events::EventArgs* args) override;
    /// Opens the circle.
    void Disappear() override;
    /// Deactivates the panel's object.
    void Close();
};

} // namespace Kel::Managers::Menu

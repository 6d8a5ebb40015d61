#pragma once

#include "core/ControllerType.h"

/// The game's settings as the designer authors them (assets/game_settings.json).
class EditorGameSettings {
public:
    /// `None` starts a level at once; another kind waits for the first hold, shows the
    /// tutorial hint and picks the game panel's tutorial panel `controllerType - 1`.
    Kel::Managers::ControllerType controllerType = Kel::Managers::ControllerType::None;
    /// Kept for the designer; nothing in the game reads it.
    bool startFromGameScene = false;
    /// Kept for the designer; nothing in the game reads it.
    bool ActivateDebugger = false;
    /// Seconds between LevelFail and the fail panel.
    float failPanelAppearTime = 0;
    /// Seconds between LevelSuccess and the win panel.
    float successPanelAppearTime = 0;
};

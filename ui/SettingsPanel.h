#pragma once

#include "engine/core/Ref.h"
#include "ui/PanelManager.h"

namespace engine {
class VertexAnimator;
}

class KelToggle;

/// The player's switches: sound effects, music, vibration and reduced motion. Opening the
/// panel slows the game to a stop and closing it lets time run again; a switch is stored and
/// takes effect the moment it flips. The panel fades in real time, as everything on it
/// animates, because the game's clock stands still while it is up.
class SettingsPanel : public Kel::Managers::Menu::PanelManager {
public:
    SettingsPanel();

    /// Plays the panel's "Open" and "Close" animations (in real time).
    engine::Ref<engine::VertexAnimator> animator;
    engine::Ref<KelToggle> soundToggle;
    engine::Ref<KelToggle> musicToggle;
    engine::Ref<KelToggle> vibToggle;
    /// The saved preference for a steadier picture (no camera shake).
    engine::Ref<KelToggle> reducedMotionToggle;

    /// After the settings manager has read the stored switches: finds the canvas group, sets
    /// every toggle to the stored state and follows VibrationChange (for the whole run).
    void Initialize() override;
    /// The settings button: fades in, plays "Open" and stops time.
    void Open();
    /// The close button: fades out, plays "Close" and lets time run normally again.
    void Exit();

    void OnSoundChange(bool value);
    void OnMusicChange(bool value);
    /// Stores vibration and announces it (VibrationChange), so the game panel's icon follows.
    void OnVibrationChange(bool value);
    void OnReducedMotionChange(bool value);
    /// VibrationChange: the vibration switch follows a change made elsewhere (the game
    /// panel's vibration button), so the panel never shows a stale state.
    void VibChange(const Kel::Managers::Events::EventArgs* myBool);

private:
    void PlayAnimation(const char* state);
};

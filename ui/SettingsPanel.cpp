/*
 * Ties the toggles to the stored settings and stops game time while the panel is open. Initialize
 * gives each toggle its stored value and a handler that writes a flip back. Vibration also travels
 * the other way: a VibrationChange event raised elsewhere reaches the toggle through VibChange.
 * Open and Exit are a pair, since the time one stops is started again by the other.
 */
#include "ui/SettingsPanel.h"

#include "core/BoolArgs.h"
#include "core/Callback.h"
#include "core/EventManager.h"
#include "core/MainManager.h"
#include "data/SettingsManager.h"
#include "engine/animation/VertexAnimator.h"
#include "engine/core/Log.h"
#include "game/enemies/TimeManager.h"
#include "presentation/DisplayOptions.h"
#include "ui/KelToggle.h"

#include <functional>
#include <string>

namespace {

using Kel::Managers::MainManager;
using Kel::Managers::SettingsManager;

// The operation only names the caller in the log; a null result tells that caller to leave its
// work undone.
SettingsManager* Settings(const char* operation) {
    SettingsManager* settings = MainManager::Instance()->SettingsManager();
    if (!settings)
        engine::Log::Error(std::string("SettingsPanel.") + operation +
                           ": there is no settings manager; the switch is not stored.");
    return settings;
}

} // namespace

SettingsPanel::SettingsPanel() {
    // Time stops while the panel is up: a fade on game time would never finish.
    fadeInRealTime = true;
}

void SettingsPanel::Initialize() {
    PanelManager::Initialize();
    SettingsManager* settings = Settings("Initialize");
    // The canvas group is already found at this point, so the panel can still fade, but its
    // toggles get no handlers and it does not follow VibrationChange.
    if (!settings)
        return;
    const engine::Ref<SettingsPanel> self = this;
    // The toggles call back through a handle: a panel destroyed first is not called.
    const auto bind = [self](void (SettingsPanel::*change)(bool)) {
        return std::function<void(bool)>([self, change](bool value) {
            if (SettingsPanel* panel = self.Get())
                (panel->*change)(value);
        });
    };
    // Each row keeps a toggle together with its stored value and the method that stores a flip;
    // the name is for the log. The toggle is a reference to the panel's own handle, which outlasts
    // this local table.
    const struct {
        const engine::Ref<KelToggle>& toggle;
        const char* name;
        bool value;
        void (SettingsPanel::*change)(bool);
    } toggles[] = {
        {soundToggle, "soundToggle", settings->SoundFx(), &SettingsPanel::OnSoundChange},
        {musicToggle, "musicToggle", settings->Music(), &SettingsPanel::OnMusicChange},
        {vibToggle, "vibToggle", settings->VibOn(), &SettingsPanel::OnVibrationChange},
        {reducedMotionToggle, "reducedMotionToggle", DisplayOptions::SavedMotionReduced(),
         &SettingsPanel::OnReducedMotionChange},
    };
    for (const auto& entry : toggles) {
        // A missing toggle is logged and the loop goes on, so the other switches still work.
        if (KelToggle* toggle = entry.toggle.Get())
            toggle->Setup(entry.value, bind(entry.change));
        else
            engine::Log::Error(std::string("SettingsPanel.Initialize: ") + entry.name +
                               " is not set; that switch is not shown.");
    }

    Kel::Managers::Events::EventManager* bus = MainManager::Instance()->EventManager();
    ENGINE_REQUIRE(bus, "SettingsPanel.Initialize: there is no event bus; the vibration switch "
                        "does not follow the game panel's button.");
    // Subscribed after the toggles are set up, because VibChange hands the toggle's existing
    // callback back to it.
    bus->Register(EventTypes::VibrationChange,
                  Kel::Managers::Events::Callback::Of<&SettingsPanel::VibChange>(*this));
}

void SettingsPanel::Open() {
    // Fade and animation start before the time manager is required, so the panel shows even when
    // there is no clock to stop.
    Appear(nullptr);
    PlayAnimation("Open");
    Kel::Bowline::TimeManager* time = MainManager::Instance()->TimeManager.Get();
    ENGINE_REQUIRE(time, "SettingsPanel.Open: there is no time manager; the game goes on.");
    time->StopTime();
}

void SettingsPanel::Exit() {
    // As in Open, the panel is dealt with first, so a missing time manager does not keep it on
    // screen.
    Disappear();
    PlayAnimation("Close");
    Kel::Bowline::TimeManager* time = MainManager::Instance()->TimeManager.Get();
    ENGINE_REQUIRE(time, "SettingsPanel.Exit: there is no time manager.");
    time->NormalTime();
}

void SettingsPanel::OnSoundChange(bool value) {
    if (SettingsManager* settings = Settings("OnSoundChange"))
        settings->SetSoundFx(value);
}

void SettingsPanel::OnMusicChange(bool value) {
    if (SettingsManager* settings = Settings("OnMusicChange"))
        settings->SetMusic(value);
}

void SettingsPanel::OnVibrationChange(bool value) {
    if (SettingsManager* settings = Settings("OnVibrationChange"))
        settings->ChangeVib(value);
}

void SettingsPanel::OnReducedMotionChange(bool value) {
    // The one switch kept outside the settings manager; Initialize reads it back through
    // SavedMotionReduced.
    DisplayOptions::SaveMotionReduced(value);
}

void SettingsPanel::VibChange(const Kel::Managers::Events::EventArgs* myBool) {
    // Null or arguments of another type give a null state, and the event is then ignored.
    const auto* state = dynamic_cast<const Kel::Managers::Events::BoolArgs*>(myBool);
    KelToggle* toggle = vibToggle.Get();
    // The switch's own flip announces the state it already shows.
    if (!state || !toggle || toggle->value == state->value)
        return;
    // Setting the toggle up again needs a callback, so its own is passed back; without it later
    // flips would not be stored.
    toggle->Setup(state->value, toggle->onValueChanged);
}

void SettingsPanel::PlayAnimation(const char* state) {
    // The animations are decoration: a panel without them still opens and closes.
    if (engine::VertexAnimator* clips = animator.Get())
        clips->Restart(state);
}

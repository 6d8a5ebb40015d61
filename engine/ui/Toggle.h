#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Callbacks.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

/// An on/off switch (sound, music, vibration) that flips on a click. An optional check mark
/// graphic is shown while it is on.
class Toggle final : public Component, public PointerHandler {
public:
    /// Listeners get the new state after every change.
    Callbacks<bool>& OnValueChanged() { return onValueChanged_; }
    bool IsOn() const { return isOn_; }
    /// Notifies the listeners when the state changes.
    void SetIsOn(bool on);
    /// Changes the state without telling the listeners (loading saved settings).
    void SetIsOnWithoutNotify(bool on);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    /// Enabled while on, disabled while off; nullptr for none.
    void SetCheckmark(Graphic* checkmark);
    Graphic* Checkmark() const { return checkmark_.Get(); }

    void OnPointerClick(const PointerEventData& event) override;

private:
    void ShowState();

    Callbacks<bool> onValueChanged_;
    Ref<Graphic> checkmark_;
    bool isOn_ = true;
    bool interactable_ = true;
};

} // namespace engine

/*
 * Holds an on/off state that a click flips, and passes each change first to the check mark and
 * then to the listeners.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    // Setting the value it already has calls no listener.
    if (on == isOn_)
        return;
    SetIsOnWithoutNotify(on);
    onValueChanged_.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowState();
}

void Toggle::SetCheckmark(Graphic* checkmark) {
    checkmark_ = checkmark;
    ShowState();
}

void Toggle::OnPointerClick(const PointerEventData& /*event*/) {
    if (interactable_)
        SetIsOn(!isOn_);
}

void Toggle::ShowState() {
    if (Graphic* checkmark = checkmark_.Get())
        checkmark->SetEnabled(isOn_);
}

} // namespace engine

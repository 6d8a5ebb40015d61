/*
 * Turns pointer events into a held state and click calls, with presses and clicks gated by one
 * flag.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::SetInteractable(bool interactable) {
    interactable_ = interactable;
    // Switching off mid-press drops the press without waiting for the release.
    if (!interactable)
        pressed_ = false;
}

void Button::OnPointerDown(const PointerEventData& /*event*/) {
    if (interactable_)
        pressed_ = true;
}

void Button::OnPointerUp(const PointerEventData& /*event*/) {
    pressed_ = false;
}

void Button::OnPointerClick(const PointerEventData& /*event*/) {
    if (interactable_)
        onClick_.Invoke();
}

} // namespace engine

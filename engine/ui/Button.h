#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Callbacks.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

/// Runs its click listeners when pressed and released over its object. It needs a graphic
/// that is a raycast target on its object or below it to be hit at all.
class Button final : public Component, public PointerHandler {
public:
    Callbacks<>& OnClick() { return onClick_; }
    /// False: it still blocks the pointer but neither presses nor clicks.
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    /// Held down by a pointer that went down on it and has not been released.
    bool IsPressed() const { return pressed_; }

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnPointerClick(const PointerEventData& event) override;

protected:
    void OnDisable() override { pressed_ = false; }

private:
    Callbacks<> onClick_;
    bool interactable_ = true;
    bool pressed_ = false;
};

} // namespace engine

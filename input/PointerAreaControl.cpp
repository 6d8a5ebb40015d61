/*
 * Turns pointer events into one finger's press, drag and release for a derived controller. The
 * control is registered as a receiver only while it both listens and is enabled, and it holds one
 * finger id from the accepted press until release, disabling or Listen(false). Both returns of
 * ReceivePointer are false, so the event is not claimed here.
 */
#include "input/PointerAreaControl.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace Kel::InputSystem {

// On a screen 1920 high, a y of 100 from the top becomes 1820 from the bottom.
engine::Vector2 ScreenPositionUp(engine::Vector2 windowPixels) {
    return {windowPixels.x, static_cast<float>(engine::Screen::Height()) - windowPixels.y};
}

bool PointerAreaControl::ReceivePointer(const engine::PointerEvent& event) {
    if (!listening_ || !IsActiveAndEnabled())
        return false;
    const engine::Vector2 position = ScreenPositionUp(event.position);
    switch (event.phase) {
    case engine::PointerPhase::Down:
        // One finger at a time: the first press on the area leads until it lifts.
        if (!pointerId_ && InArea(event.position)) {
            pointerId_ = event.pointerId;
            PointerDown(position);
        }
        break;
    case engine::PointerPhase::Move:
        // An empty id compares unequal to any finger, so moves without an accepted press are
        // dropped.
        if (pointerId_ == event.pointerId)
            PointerDrag(position);
        break;
    case engine::PointerPhase::Up:
        if (pointerId_ == event.pointerId) {
            pointerId_.reset();
            PointerUp(position);
        }
        break;
    }
    return false;
}

void PointerAreaControl::TakeInputArea(engine::Image* area) {
    inputArea = area;
    if (area)
        area->SetRaycastTarget(false);
}

void PointerAreaControl::Listen(bool enabled) {
    listening_ = enabled;
    if (!enabled)
        pointerId_.reset();
    // While the component is disabled this only records the wish; OnEnable registers later.
    Register(enabled && IsActiveAndEnabled());
}

void PointerAreaControl::OnEnable() {
    Register(listening_);
}

void PointerAreaControl::OnDisable() {
    // listening_ is kept, so enabling again resumes without a new Listen call.
    pointerId_.reset();
    Register(false);
}

bool PointerAreaControl::InArea(engine::Vector2 windowPixels) const {
    const engine::Image* area = inputArea.Get();
    if (!area)
        return true;
    const auto* rect = area->Owner().GetComponent<engine::RectTransform>();
    if (!rect)
        return true;
    return rect->ScreenRect().Contains(windowPixels);
}

void PointerAreaControl::Register(bool on) {
    if (on == registered_)
        return;
    registered_ = on;
    // Adding needs a running runtime, while removal tolerates one that is already gone.
    if (on) {
        engine::Runtime::Current().Pointer().AddReceiver(this, PointerOrder);
    } else if (engine::Runtime* runtime = engine::Runtime::TryCurrent()) {
        runtime->Pointer().RemoveReceiver(this);
    }
}

} // namespace Kel::InputSystem

#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/tweens/Easing.h"
#include "engine/tweens/Sequence.h"
#include "input/PointerAreaControl.h"

namespace engine {
class CanvasGroup;
class RectTransform;
} // namespace engine

namespace Kel::InputSystem {

/// A virtual stick on its own UI area: the base appears where the finger goes down, the knob
/// follows the finger up to `handlerRange` away, and the axis (each part -1..1) goes out on the
/// stationary channel with every drag. Press and release raise OnHoldStart and OnHoldFinish.
/// Canvas positions here are reference units from the rect's bottom-left corner, +y up.
class Joystick : public PointerAreaControl {
public:
    /// Radius of the knob's travel, in canvas units.
    float handlerRange = 75;
    /// The base graphic (its object is moved and scaled).
    engine::Ref<engine::CanvasGroup> background;
    /// The knob, placed relative to the base's centre.
    engine::Ref<engine::RectTransform> handler;
    /// The base follows the finger when it is dragged beyond the range.
    bool moveable = false;
    /// The joystick is drawn at all.
    bool showGraphics = true;
    /// Showing and hiding are animated.
    bool animated = false;
    /// Seconds the show and hide animations last (real time).
    float showDuration = 2;
    engine::Ease showEase = engine::Ease::OutBack;
    engine::Ease hideEase = engine::Ease::InBack;
    float overShoot = 1.70158f;

    bool isAnimated() const { return showGraphics && animated; }

    /// Hides a base that is never drawn, takes its own rect and image, records the rect's size.
    void Initialize() override;
    /// Listens to the pointer or not; stopping also hides the joystick.
    void SetInput(bool enabled) override;
    /// Shows or hides the base: at once, or by the show and hide animations.
    void SetJoystickVisibility(bool isVisible);
    /// A screen position (pixels, +y up) to a position in the joystick's rect, the screen
    /// mapped onto the rect; a zero screen side gives 0 on that axis.
    engine::Vector2 ScreenPosToCanvasPos(engine::Vector2 position) const;
    /// Places the base at startPoint (as an offset from the rect's centre).
    void UpdateBackgroundPosition();

    engine::Vector2 StartPoint() const { return startPoint; }
    /// The axis, each part in -1..1.
    engine::Vector2 InputData() const { return inputData; }
    engine::Vector2 HandlerPoint() const { return handlerPoint; }
    engine::Vector2 BackgroundPosition() const { return backgroundPosition; }
    engine::Vector2 RectSize() const { return rectSize; }
    /// The running show or hide animation (inactive when none runs).
    const engine::Sequence& JoystickSequence() const { return joystickSequence; }

protected:
    void PointerDown(engine::Vector2 position) override;
    void PointerDrag(engine::Vector2 position) override;
    void PointerUp(engine::Vector2 position) override;

private:
    engine::Vector2 startPoint{};
    engine::Vector2 inputData{};
    engine::Vector2 handlerPoint{};
    engine::Vector2 backgroundPosition{};
    engine::Vector2 rectSize{};
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Sequence joystickSequence;
};

} // namespace Kel::InputSystem

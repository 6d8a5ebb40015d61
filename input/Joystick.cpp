/*
 * Turns a drag on a UI area into an axis and reports it through the event bus. A press sets
 * startPoint, each drag measures the finger against it, limits the offset to handlerRange and
 * sends the scaled result, and a release clears the axis. Screen pixels are converted with
 * rectSize, so Initialize has to run before the first press. The graphics are optional: the events
 * go out even without a base or a knob.
 */
#include "input/Joystick.h"

#include "core/EventRunner.h"
#include "core/Vector3Args.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace Kel::InputSystem {

using Managers::Events::EventRunner;
using Managers::Events::Vector3Args;

namespace {

// UI rects move by their anchored position, not by the transform's.
void PlaceLocally(engine::SceneObject& object, engine::Vector2 position) {
    if (auto* rect = object.GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition(position);
    object.GetTransform().SetLocalPosition({position.x, position.y, 0});
}

// Pixel 480 of 1920 gives 0.25; positions off the screen are held to its edge.
float Fraction(float value, int size) {
    return size > 0 ? engine::math::Clamp01(value / static_cast<float>(size)) : 0.0f;
}

} // namespace

void Joystick::Initialize() {
    if (engine::CanvasGroup* base = background.Get()) {
        if (!showGraphics)
            base->SetAlpha(0);
        // The first show animation grows the base from this zero scale.
        if (isAnimated())
            base->Owner().GetTransform().SetLocalScale({0, 0, 0});
    }
    rectTransform = Owner().GetComponent<engine::RectTransform>();
    TakeInputArea(Owner().GetComponent<engine::Image>());
    if (const engine::RectTransform* rect = rectTransform.Get())
        rectSize = rect->Size();
    else
        rectSize = engine::Screen::Size();
}

void Joystick::SetInput(bool enabled) {
    Listen(enabled);
    if (!enabled)
        SetJoystickVisibility(false);
}

engine::Vector2 Joystick::ScreenPosToCanvasPos(engine::Vector2 position) const {
    return {rectSize.x * Fraction(position.x, engine::Screen::Width()),
            rectSize.y * Fraction(position.y, engine::Screen::Height())};
}

void Joystick::UpdateBackgroundPosition() {
    // Canvas positions count from the bottom-left corner, the base's from the centre. In a 1000 by
    // 600 rect, a start at (250, 450) places it at (-250, 150).
    backgroundPosition = startPoint - rectSize * 0.5f;
    if (engine::CanvasGroup* base = background.Get())
        PlaceLocally(base->Owner(), backgroundPosition);
}

void Joystick::SetJoystickVisibility(bool isVisible) {
    if (!showGraphics)
        return;
    engine::CanvasGroup* base = background.Get();
    if (!base)
        return;
    if (!animated) {
        base->Owner().SetActive(isVisible);
        return;
    }
    // A quick release can come while the base is still appearing; ending that animation keeps the
    // two from pulling the same alpha and scale in opposite directions.
    joystickSequence.Kill();
    const engine::Ref<engine::CanvasGroup> group = base;
    const float alpha = isVisible ? 1.0f : 0.0f;
    const engine::Vector3 scale = isVisible ? engine::Vector3{1, 1, 1} : engine::Vector3{0, 0, 0};
    engine::Sequence sequence = engine::Tweens::Sequence();
    sequence.Append(engine::Tweens::To([group] { return group.IsAlive() ? group->Alpha() : 0.0f; },
                                       [group](float value) {
                                           if (engine::CanvasGroup* g = group.Get())
                                               g->SetAlpha(value);
                                       },
                                       alpha, showDuration));
    sequence.Join(engine::Tweens::Scale(base->Owner().GetTransform(), scale, showDuration)
                      .SetEase(isVisible ? showEase : hideEase, overShoot));
    sequence.SetUpdate(engine::TweenUpdate::RealTime).SetLink(base->Owner());
    joystickSequence = sequence;
}

void Joystick::PointerDown(engine::Vector2 position) {
    startPoint = ScreenPosToCanvasPos(position);
    UpdateBackgroundPosition();
    if (engine::RectTransform* knob = handler.Get())
        PlaceLocally(knob->Owner(), {0, 0});
    SetJoystickVisibility(true);
    EventRunner::HoldStart(Vector3Args(inputData.x, inputData.y, 0));
}

void Joystick::PointerDrag(engine::Vector2 position) {
    handlerPoint = ScreenPosToCanvasPos(position);
    engine::Vector2 offset = handlerPoint - startPoint;
    const float distance = offset.Magnitude();
    // With a range of 75, an offset of (90, 120) has length 150 and is halved to (45, 60), which
    // gives the axis (0.6, 0.8). The distance keeps its unclamped value for the test below.
    if (distance > handlerRange)
        offset = offset * (handlerRange / distance);
    if (moveable && distance > handlerRange) {
        // Moves the start just far enough that the finger is again exactly handlerRange away. From
        // (100, 100) with the finger at (190, 220), the start becomes (145, 160).
        startPoint = handlerPoint - offset;
        UpdateBackgroundPosition();
    }
    if (engine::RectTransform* knob = handler.Get())
        PlaceLocally(knob->Owner(), offset);
    inputData = handlerRange > 0 ? offset / handlerRange : engine::Vector2{};
    EventRunner::Stationary(Vector3Args(inputData.x, inputData.y, 0));
}

void Joystick::PointerUp(engine::Vector2 /*position*/) {
    SetJoystickVisibility(false);
    // Cleared before the event, so a handler that reads InputData already sees a centred stick.
    inputData = {};
    EventRunner::HoldFinish(Vector3Args(0, 0, 0));
}

} // namespace Kel::InputSystem

/*
 * Keeps a switch's state, sprite and knob position in step. Setup places the knob directly and
 * stores the callback, while a pointer release flips the state and slides the knob with a tween.
 * Both paths kill the running tween first, so that two slides never write the same position.
 */
#include "ui/KelToggle.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <utility>

namespace {

engine::RectTransform* KnobRect(const engine::Ref<engine::Image>& icon) {
    engine::Image* knob = icon.Get();
    return knob ? knob->Owner().GetComponent<engine::RectTransform>() : nullptr;
}

} // namespace

void KelToggle::Setup(bool isEnabled, std::function<void(bool)> onValueChanged) {
    value = isEnabled;
    ShowSprite();
    // A slide left running would overwrite the position set next.
    transition.Kill(false);
    if (engine::RectTransform* knob = KnobRect(icon))
        knob->SetAnchoredPosition(value ? enabledPosition : disablePosition);
    else
        engine::Log::Error("KelToggle: the switch \"" + Owner().Name() +
                           "\" has no knob; its state is not shown.");
    this->onValueChanged = std::move(onValueChanged);
}

void KelToggle::MoveKnob(engine::Vector2 position) {
    transition.Kill(false);
    // Without a knob only the slide is left out; OnPointerUp still flips the state and calls the
    // callback.
    engine::RectTransform* knob = KnobRect(icon);
    if (!knob)
        return;
    // Held by handle: a knob destroyed mid-slide is simply no longer written.
    const engine::Ref<engine::RectTransform> target = knob;
    transition = engine::Tweens::To(
                     [target] {
                         const engine::RectTransform* rect = target.Get();
                         // The zero vector only fills in for a destroyed knob; the setter below
                         // then writes nothing.
                         return rect ? rect->AnchoredPosition() : engine::Vector2{};
                     },
                     [target](engine::Vector2 at) {
                         if (engine::RectTransform* rect = target.Get())
                             rect->SetAnchoredPosition(at);
                     },
                     position, transitionDuration)
                     .SetEase(ease)
                     .SetUpdate(engine::TweenUpdate::RealTime)
                     .SetLink(knob->Owner());
}

void KelToggle::OnPointerDown(const engine::PointerEventData&) {}

void KelToggle::OnPointerUp(const engine::PointerEventData&) {
    // Flipped first, because the sprite, the slide's target and the callback all read the new
    // value.
    value = !value;
    ShowSprite();
    MoveKnob(value ? enabledPosition : disablePosition);
    // Called last, once the switch already shows the new state; calling an empty std::function
    // would throw.
    if (onValueChanged)
        onValueChanged(value);
}

void KelToggle::ShowSprite() {
    if (engine::Image* knob = icon.Get())
        knob->SetSprite(value ? activeSprite : passiveSprite);
}

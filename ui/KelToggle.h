#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/tweens/Easing.h"
#include "engine/tweens/Tween.h"
#include "engine/ui/PointerHandler.h"

#include <functional>
#include <memory>

namespace engine {
class Image;
}

/// A sliding on/off switch. It flips when the pointer that went down on it is released,
/// wherever that is, so a finger that slides off the switch still flips it. The knob slides
/// in real time, so the switch answers while the game's clock stands still.
class KelToggle : public engine::Component, public engine::PointerHandler {
public:
    /// The switch's state.
    bool value = false;
    /// The knob: its sprite and anchored position show the state.
    engine::Ref<engine::Image> icon;
    /// Knob sprite when on.
    std::shared_ptr<const engine::Sprite> activeSprite;
    /// Knob sprite when off.
    std::shared_ptr<const engine::Sprite> passiveSprite;
    /// Knob position when off.
    engine::Vector2 disablePosition{};
    /// Knob position when on.
    engine::Vector2 enabledPosition{};
    /// Seconds of real time the knob takes to slide.
    float transitionDuration = 0.4f;
    engine::Ease ease = engine::Ease::InOutBack;
    /// Called with the new state after the player flipped the switch.
    std::function<void(bool)> onValueChanged;
    /// The knob's running slide.
    engine::Tween transition;

    /// Shows `isEnabled` at once (sprite and knob, any slide stopped where it is) and keeps
    /// `onValueChanged` for the player's flips; calls nothing.
    void Setup(bool isEnabled, std::function<void(bool)> onValueChanged);
    /// Stops the running slide where it is and slides the knob from there to `position`.
    void MoveKnob(engine::Vector2 position);

    /// Nothing: taking the press is what makes the matching release come here.
    void OnPointerDown(const engine::PointerEventData& event) override;
    /// Flips the switch, slides the knob and tells `onValueChanged`.
    void OnPointerUp(const engine::PointerEventData& event) override;

private:
    void ShowSprite();
};

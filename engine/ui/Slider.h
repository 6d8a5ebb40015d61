#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/Callbacks.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

/// A value between a minimum and a maximum, set by pressing and dragging along the slider's
/// own rect: the pointer's place along it, from the start end to the far end, picks the value.
/// An optional fill rect grows from the start end to the value; an optional handle rect sits
/// at the value.
class Slider final : public Component, public PointerHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    /// Listeners get the new value after every change.
    Callbacks<float>& OnValueChanged() { return onValueChanged_; }
    float MinValue() const { return minValue_; }
    float MaxValue() const { return maxValue_; }
    /// Both ends at once; the value is clamped into the new range (listeners told if it moved).
    void SetRange(float minValue, float maxValue);
    /// Rounds every value to the nearest whole number.
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);
    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction direction);

    float Value() const { return value_; }
    /// Clamped to the range (and rounded for whole numbers); notifies when it changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// Where the value lies in the range, 0..1 (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    /// Its anchors are set to cover the span from the start end to the value.
    void SetFillRect(RectTransform* fill);
    /// Its anchors are set to the value along the slider (and span the other axis).
    void SetHandleRect(RectTransform* handle);

    void OnPointerDown(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;

private:
    float Constrain(float value) const;
    bool Assign(float value);
    void SetFromPointer(Vector2 position);
    void ShowValue();

    Callbacks<float> onValueChanged_;
    Ref<RectTransform> fill_;
    Ref<RectTransform> handle_;
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
    bool interactable_ = true;
    Direction direction_ = Direction::LeftToRight;
};

} // namespace engine

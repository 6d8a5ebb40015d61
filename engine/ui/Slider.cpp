/*
 * Keeps a value inside a range and mirrors it into the anchors of the fill and handle rects.
 * Pointer events become a fraction along the slider's screen rect, then a value, and join the
 * other setters in Assign, which constrains, stores and redraws. SetValue adds the notification
 * when Assign reports a change. Changes to the range, direction or attached rects redraw through
 * ShowValue, since they can move the picture while the value stays.
 */
#include "engine/ui/Slider.h"

#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"

#include <cmath>

namespace engine {

void Slider::SetRange(float minValue, float maxValue) {
    if (!std::isfinite(minValue) || !std::isfinite(maxValue))
        return;
    minValue_ = minValue;
    maxValue_ = maxValue;
    // An unchanged value makes Assign return before redrawing, yet its place in the range may have
    // moved: 5 sits at 0.5 in 0..10 and at 0.25 in 0..20. Hence the separate ShowValue.
    SetValue(value_);
    ShowValue();
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    SetValue(value_);
}

void Slider::SetDirection(Direction direction) {
    direction_ = direction;
    ShowValue();
}

void Slider::SetValue(float value) {
    if (Assign(value))
        onValueChanged_.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) {
    Assign(value);
}

float Slider::NormalizedValue() const {
    // An empty range has no span to divide by.
    if (minValue_ == maxValue_)
        return 0.0f;
    return math::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(math::Lerp(minValue_, maxValue_, normalized));
}

void Slider::SetFillRect(RectTransform* fill) {
    fill_ = fill;
    ShowValue();
}

void Slider::SetHandleRect(RectTransform* handle) {
    handle_ = handle;
    ShowValue();
}

void Slider::OnPointerDown(const PointerEventData& event) {
    SetFromPointer(event.position);
}

void Slider::OnDrag(const PointerEventData& event) {
    SetFromPointer(event.position);
}

float Slider::Constrain(float value) const {
    // The ends may be given in descending order, so they are sorted before clamping.
    const float low = std::fmin(minValue_, maxValue_);
    const float high = std::fmax(minValue_, maxValue_);
    value = math::Clamp(value, low, high);
    if (!wholeNumbers_ || std::ceil(low) > std::floor(high))
        return value; // a range with no whole number in it keeps the plain value
    // Rounding can leave the range, so the result is clamped to the whole numbers inside it: in
    // 0.2..2.8, the value 0.2 rounds to 0 and becomes 1, and 2.8 rounds to 3 and becomes 2.
    return math::Clamp(std::round(value), std::ceil(low), std::floor(high));
}

bool Slider::Assign(float value) {
    // NaN equals nothing, itself included, so it would pass the comparison below as a change every
    // time.
    if (std::isnan(value))
        return false;
    value = Constrain(value);
    if (value == value_)
        return false;
    value_ = value;
    ShowValue();
    return true;
}

void Slider::SetFromPointer(Vector2 position) {
    if (!interactable_)
        return;
    const RectTransform* own = Owner().GetComponent<RectTransform>();
    if (!own)
        return;
    // Window pixels run down the screen; the slider's ends are named as they look.
    const Rect rect = own->ScreenRect();
    float along = 0.0f;
    switch (direction_) {
    case Direction::LeftToRight:
    case Direction::RightToLeft:
        if (rect.width <= 0.0f)
            return;
        along = (position.x - rect.x) / rect.width;
        if (direction_ == Direction::RightToLeft)
            along = 1.0f - along;
        break;
    case Direction::BottomToTop:
    case Direction::TopToBottom:
        if (rect.height <= 0.0f)
            return;
        along = (position.y - rect.y) / rect.height;
        // Measured from the top edge, so the upward direction is flipped: a pointer 50 pixels
        // below the top of a 200 pixel rect gives 0.25, then 0.75.
        if (direction_ == Direction::BottomToTop)
            along = 1.0f - along;
        break;
    }
    // A drag may run past the rect's ends; clamping holds it at the nearer one.
    SetNormalizedValue(math::Clamp01(along));
}

void Slider::ShowValue() {
    const float t = NormalizedValue();
    const bool horizontal =
        direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
    const bool reversed =
        direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    if (RectTransform* fill = fill_.Get()) {
        // Anchors run with +y up, so TopToBottom is the reversed vertical case here. With t at
        // 0.25, a reversed fill covers 0.75 to 1 and the handle sits at 0.75.
        const float from = reversed ? 1.0f - t : 0.0f;
        const float to = reversed ? 1.0f : t;
        if (horizontal)
            fill->SetAnchors({from, 0.0f}, {to, 1.0f});
        else
            fill->SetAnchors({0.0f, from}, {1.0f, to});
    }
    if (RectTransform* handle = handle_.Get()) {
        const float at = reversed ? 1.0f - t : t;
        if (horizontal)
            handle->SetAnchors({at, 0.0f}, {at, 1.0f});
        else
            handle->SetAnchors({0.0f, at}, {1.0f, at});
    }
}

} // namespace engine

/*
 * Turns a fill amount into the width or height of the fill image's rect transform. CalculateValues
 * works out the span between the empty and the full length, and SetFill scales that span by the
 * amount's share of maxValue. After a change to the lengths or the texture CalculateValues has to
 * run again, because SetFill uses the stored multiplier.
 */
#include "ui/SpriteTypeFillPanel.h"

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Kel::Utility {

void SpriteTypeFillPanel::OnStart() {
    CalculateValues();
}

void SpriteTypeFillPanel::CalculateValues() {
    if (useNativeSize) {
        const engine::Image* image = fillImage.Get();
        const engine::Sprite* sprite = image ? image->GetSprite().get() : nullptr;
        const engine::Texture* texture = sprite ? sprite->GetTexture().get() : nullptr;
        if (texture) {
            maxWidth = static_cast<float>(
                fillDirection == FillDirection::Horizontal ? texture->Width() : texture->Height());
        } else {
            // The authored maxWidth stays, so the panel still fills.
            engine::Log::Error("SpriteTypeFillPanel.CalculateValues: useNativeSize is set but "
                               "the fill image has no sprite texture; keeping maxWidth.");
        }
    }
    // Negative when minWidth is above maxWidth; the clamp in SetFill then yields minWidth for
    // every amount.
    multiplier = maxWidth - minWidth;
}

void SpriteTypeFillPanel::SetFill(float fillAmount) {
    engine::Image* image = fillImage.Get();
    engine::RectTransform* widget =
        image ? image->Owner().GetComponent<engine::RectTransform>() : nullptr;
    if (!widget) {
        engine::Log::Error("SpriteTypeFillPanel.SetFill: the fill image (fillImage) is not set "
                           "or has no rect transform.");
        return;
    }
    // Guards the division below; the negated test turns NaN away as well.
    if (!(maxValue > 0.0f)) {
        engine::Log::Error("SpriteTypeFillPanel.SetFill: maxValue must be above 0.");
        return;
    }
    // NaN counts as empty, like an image's fill amount.
    const float clamped = fillAmount > 0.0f ? std::min(fillAmount, maxValue) : 0.0f;
    // With minWidth 20, maxWidth 120 and maxValue 10, an amount of 2.5 gives 20 + 100 * 0.25 = 45.
    float length = minWidth + multiplier * (clamped / maxValue);
    // Written out so that a panel authored with minWidth above maxWidth still gets a length.
    length = std::max(std::min(length, maxWidth), minWidth);
    if (fillDirection == FillDirection::Horizontal)
        widget->SetWidth(length);
    else
        widget->SetHeight(length);
}

void SpriteTypeFillPanel::SetFill() {
    CalculateValues();
    SetFill(testFillAmount);
}

} // namespace Kel::Utility

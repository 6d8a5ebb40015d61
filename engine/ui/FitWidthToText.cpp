/*
 * Sets the rect's width from its text late in each frame, if the object has a `RectTransform`.
 */
#include "engine/ui/FitWidthToText.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine {

float FitWidthToText::WantedWidth() const {
    const Text* label = text ? text.Get() : Owner().GetComponentInChildren<Text>();
    const float wanted = label ? label->EstimatedWidth() + padding : minWidth;
    // `std::clamp` needs ordered bounds, so a maximum below `minWidth` gives way to it.
    return std::clamp(wanted, minWidth, std::max(minWidth, maxWidth));
}

void FitWidthToText::OnLateFrame() {
    if (auto* rect = Owner().GetComponent<RectTransform>())
        rect->SetWidth(WantedWidth());
}

} // namespace engine

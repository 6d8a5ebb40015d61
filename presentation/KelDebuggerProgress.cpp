/*
 * Feeds a slider and a title from one Setup call; either widget may be absent and is then skipped.
 */
#include "presentation/KelDebuggerProgress.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Kel::Utility::Debugger {

void KelDebuggerProgress::Setup(const std::string& objectName, float maxValue, float value,
                                bool showTitle) {
    // The range goes first, so the value is set against the new maximum and not the one from an
    // earlier call.
    SetMaxValue(maxValue);
    SetValue(value);
    if (!title)
        return;
    if (showTitle)
        title->SetString(objectName + " :");
    // A hidden title keeps its former text, which is rewritten when it is next shown.
    title->Owner().SetActive(showTitle);
}

void KelDebuggerProgress::SetValue(float value) {
    if (slider)
        slider->SetValueWithoutNotify(value);
}

void KelDebuggerProgress::SetMaxValue(float maxValue) {
    if (slider)
        slider->SetRange(slider->MinValue(), maxValue);
}

} // namespace Kel::Utility::Debugger

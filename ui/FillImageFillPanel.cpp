#include "ui/FillImageFillPanel.h"

#include "engine/core/Log.h"

namespace Kel::Utility {

void FillImageFillPanel::SetFill(float fillAmount) {
    engine::Image* image = fillImage.Get();
    if (!image) {
        engine::Log::Error("FillImageFillPanel.SetFill: the fill image (fillImage) is not set.");
        return;
    }
    // A panel with no positive maximum has no fraction to show.
    if (!(maxValue > 0.0f)) {
        engine::Log::Error("FillImageFillPanel.SetFill: maxValue must be above 0.");
        return;
    }
    image->SetFillAmount(fillAmount / maxValue);
}

} // namespace Kel::Utility

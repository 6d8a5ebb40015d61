#pragma once

#include "engine/ui/Image.h"
#include "ui/FillPanel.h"

namespace Kel::Utility {

/// A fill panel whose image shows the fill through its own fill fraction.
class FillImageFillPanel : public FillPanel {
public:
    /// How the image fills; set on the widget in the editor, recorded here for it.
    engine::Image::FillMethod fillMethod = engine::Image::FillMethod::Horizontal;

    /// Sets the image's fill fraction to `fillAmount / maxValue`; the image keeps it in 0..1.
    void SetFill(float fillAmount) override;
};

} // namespace Kel::Utility

#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace Kel::Utility {

/// A progress-style panel that shows a value between 0 and `maxValue`. The kinds of panel
/// differ in how they show it; the base shows nothing.
class FillPanel : public engine::Component {
public:
    /// The image widget that shows the fill.
    engine::Ref<engine::Image> fillImage;
    /// The value that means "full".
    float maxValue = 1.0f;

    /// Shows `fillAmount` (in the units of `maxValue`).
    virtual void SetFill(float fillAmount);
};

} // namespace Kel::Utility

#pragma once

#include "ui/FillDirection.h"
#include "ui/FillPanel.h"

namespace Kel::Utility {

/// A fill panel that shows the fill by stretching its image widget between `minWidth`
/// (empty) and `maxWidth` (full) along `fillDirection`, so a sliced sprite keeps its ends.
class SpriteTypeFillPanel : public FillPanel {
public:
    FillDirection fillDirection = FillDirection::Horizontal;
    /// The amount the editor's test fill shows.
    float testFillAmount = 0.0f;
    /// The widget's length along `fillDirection` when full and when empty, in UI units.
    float maxWidth = 100.0f;
    float minWidth = 0.0f;
    /// Take `maxWidth` from the sprite's texture (its width or height, as `fillDirection`).
    bool useNativeSize = false;
    /// `maxWidth - minWidth`, worked out by CalculateValues.
    float multiplier = 0.0f;

    /// Reads the native size when asked to, then works out `multiplier`. Runs at start.
    void CalculateValues();
    /// Shows `fillAmount`, clamped to 0..`maxValue`, as the widget's length; the other side
    /// of the widget keeps its size.
    void SetFill(float fillAmount) override;
    /// The editor's test: recomputes the values, then shows `testFillAmount`.
    void SetFill();

protected:
    void OnStart() override;
};

} // namespace Kel::Utility

#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/TextRun.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// A label drawn in its rect (the level number, a currency count). With rich text on, the
/// tags <b>…</b> and <color=#RRGGBB>…</color> (or #RRGGBBAA) style parts of it; tags nest,
/// an unclosed tag runs to the end, and anything that is not one of these tags well formed is
/// shown as it is written.
class Text final : public Graphic {
public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    const std::string& String() const { return text_; }
    void SetString(std::string text) { text_ = std::move(text); }
    /// Glyph height in reference units.
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size > 0.0f ? size : 0.0f; }
    bool Bold() const { return bold_; }
    void SetBold(bool bold) { bold_ = bold; }
    Alignment GetAlignment() const { return alignment_; }
    void SetAlignment(Alignment alignment) { alignment_ = alignment; }
    bool RichText() const { return richText_; }
    void SetRichText(bool rich) { richText_ = rich; }
    /// When on, a line wider than the rect is drawn at a smaller size so that it fits.
    bool ShrinkToFit() const { return shrinkToFit_; }
    void SetShrinkToFit(bool shrink) { shrinkToFit_ = shrink; }

    /// The width of the widest line in reference units, worked out from the UI font's
    /// (DejaVu Sans) advances: close enough to size a plate by; the drawing measures exactly.
    float EstimatedWidth() const;

    /// The text split into styled runs, in reading order; without rich text, one run.
    std::vector<TextRun> Runs() const;
    /// The characters that are drawn, tags removed.
    std::string VisibleText() const;

    /// Splits marked-up text into runs, starting from the given style. Adjacent runs of the
    /// same style merge; empty runs are dropped.
    static std::vector<TextRun> ParseRichText(std::string_view text, Color colour, bool bold);

private:
    std::string text_;
    float fontSize_ = 36.0f;
    bool bold_ = false;
    Alignment alignment_ = Alignment::MiddleCenter;
    bool richText_ = true;
    bool shrinkToFit_ = false;
    // The last estimate and what it was worked out from: plates fit their text every frame,
    // while the text changes now and then.
    struct Estimate {
        std::string text;
        float fontSize = -1.0f;
        bool bold = false;
        bool richText = false;
        float width = 0.0f;
    };
    mutable Estimate estimate_;
};

} // namespace engine

#pragma once

#include "engine/math/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <utility>

namespace engine {

/// A sprite (or a plain colour block without one) stretched over its rect. A filled image
/// shows only part of its rect: a bar that grows from one side, or a pie that sweeps round
/// the centre, as far as its fill amount says.
class Image final : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    /// Where the fill starts. Horizontal fills use Left (else Right), vertical fills use
    /// Bottom (else Top); a radial fill starts pointing from the centre towards this side.
    enum class FillOrigin { Bottom, Right, Top, Left };

    const std::shared_ptr<const Sprite>& GetSprite() const { return sprite_; }
    /// nullptr draws a plain block of the colour.
    void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
    Type GetType() const { return type_; }
    void SetType(Type type) { type_ = type; }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    FillOrigin GetFillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin origin) { fillOrigin_ = origin; }
    /// Radial fills only: sweeps clockwise on screen, else counter-clockwise.
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
    /// 0..1; values outside are clamped and NaN reads as 0.
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    /// Whether a point of the rect, as 0..1 of its width and height from the bottom-left
    /// corner, is drawn: always inside the rect for a simple image, only in the filled part
    /// for a filled one.
    bool Covers(Vector2 normalized) const;
    /// The fill rule on its own, for the drawing program and for tests.
    static bool FillCovers(FillMethod method, FillOrigin origin, bool clockwise, float amount,
                           Vector2 normalized);

private:
    std::shared_ptr<const Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    FillOrigin fillOrigin_ = FillOrigin::Bottom;
    bool fillClockwise_ = true;
    float fillAmount_ = 1.0f;
};

} // namespace engine

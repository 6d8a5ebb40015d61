/*
 * Decides which points of an image's rect are drawn. `Covers` handles simple images itself and
 * passes filled ones to the static `FillCovers`, which works in 0..1 coordinates with +y up.
 */
#include "engine/ui/Image.h"

#include "engine/math/Mathf.h"

namespace engine {

namespace {

bool InsideUnitSquare(Vector2 p) {
    return p.x >= 0.0f && p.x <= 1.0f && p.y >= 0.0f && p.y <= 1.0f;
}

Vector2 Direction(Image::FillOrigin origin) {
    switch (origin) {
    case Image::FillOrigin::Bottom:
        return Vector2::Down();
    case Image::FillOrigin::Right:
        return Vector2::Right();
    case Image::FillOrigin::Top:
        return Vector2::Up();
    case Image::FillOrigin::Left:
        return Vector2::Left();
    }
    return Vector2::Down();
}

} // namespace

void Image::SetFillAmount(float amount) {
    fillAmount_ = amount >= 0.0f ? math::Clamp01(amount) : 0.0f;
}

bool Image::Covers(Vector2 normalized) const {
    if (type_ == Type::Simple)
        return InsideUnitSquare(normalized);
    return FillCovers(fillMethod_, fillOrigin_, fillClockwise_, fillAmount_, normalized);
}

bool Image::FillCovers(FillMethod method, FillOrigin origin, bool clockwise, float amount,
                       Vector2 p) {
    // The negated comparison also rejects a NaN amount.
    if (!InsideUnitSquare(p) || !(amount > 0.0f))
        return false;
    // Needed because the tests below are strict: at amount 1 the far edge, where p.x is 1, would
    // be left out.
    if (amount >= 1.0f)
        return true;
    switch (method) {
    case FillMethod::Horizontal:
        return origin == FillOrigin::Right ? 1.0f - p.x < amount : p.x < amount;
    case FillMethod::Vertical:
        return origin == FillOrigin::Top ? 1.0f - p.y < amount : p.y < amount;
    case FillMethod::Radial360: {
        const Vector2 fromCentre = p - Vector2{0.5f, 0.5f};
        if (fromCentre.SqrMagnitude() == 0.0f)
            return true;
        // SignedAngle turns counter-clockwise with +y up; a clockwise sweep is the mirror.
        float turned = Vector2::SignedAngle(Direction(origin), fromCentre);
        if (clockwise)
            turned = -turned;
        // From Top, clockwise at 0.25, the point (0.75, 0.75) turns 45 degrees, under 90, and is
        // drawn; (0.25, 0.75) gives -45, which wraps to 315, and is not.
        return math::Repeat(turned, 360.0f) < amount * 360.0f;
    }
    }
    return false;
}

} // namespace engine

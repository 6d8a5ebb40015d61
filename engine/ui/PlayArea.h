#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

/// The portrait part of the window the game is laid out in: the field, the heads-up display
/// and every panel. A window of a portrait shape between the narrowest and the widest aspect
/// is all play area; a wider one (landscape) keeps a centred column, a narrower one (very
/// tall) a centred band, and the background fills the rest.
class PlayArea {
public:
    /// Width / height of the narrowest play area (a tall phone).
    static constexpr float NarrowestAspect = 9.0f / 20.0f;
    /// Width / height of the widest play area (the reference portrait screen).
    static constexpr float WidestAspect = 9.0f / 16.0f;

    /// The play area of a window of `window` pixels, in window pixels from the top-left
    /// corner, on whole pixels and at least one pixel each way. A window without a size gives
    /// an empty rect.
    static Rect In(Vector2 window);
};

} // namespace engine

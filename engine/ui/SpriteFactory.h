#pragma once

#include "engine/math/Color.h"
#include "engine/render/Sprite.h"

#include <memory>

namespace engine {

/// Draws the UI's simple shapes and icons in code, so the game needs no picture files for
/// them. Every shape is painted in one colour (white unless given, so an image's colour tints
/// it) with its coverage in the alpha channel: one pixel of smooth edge, the same pixels on
/// every run. Sizes are in texture pixels; the sprite covers the whole texture.
class SpriteFactory {
public:
    /// A disc filling a square texture of side ceil(2 × radius).
    static std::shared_ptr<const Sprite> Circle(float radius, Color colour = Color::White());
    /// A disc that fades out from its middle to nothing at `radius` (a soft shadow), in a
    /// square texture of side ceil(2 × radius).
    static std::shared_ptr<const Sprite> SoftDisc(float radius, Color colour = Color::White());
    /// A band between two radii (a timer ring, the circle transition), in a square texture of
    /// side ceil(2 × outerRadius). Radii are swapped if given the wrong way round.
    static std::shared_ptr<const Sprite> Ring(float innerRadius, float outerRadius,
                                              Color colour = Color::White());
    /// A panel or button background; the corner radius is limited to half the shorter side.
    static std::shared_ptr<const Sprite> RoundedRect(int width, int height, float cornerRadius,
                                                     Color colour = Color::White());
    /// Icons on a square texture of the given side.
    static std::shared_ptr<const Sprite> CheckMark(int size, Color colour = Color::White());
    static std::shared_ptr<const Sprite> Cross(int size, Color colour = Color::White());
    static std::shared_ptr<const Sprite> Speaker(int size, Color colour = Color::White());
    static std::shared_ptr<const Sprite> Vibration(int size, Color colour = Color::White());
};

} // namespace engine

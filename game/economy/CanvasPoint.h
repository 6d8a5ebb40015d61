#pragma once

#include "engine/math/Vector2.h"

namespace engine {
class RectTransform;
}

namespace Kel::Bowline {

/// Where a rect's pivot is in its canvas (reference units, origin bottom left, +y up).
engine::Vector2 CanvasPointOf(const engine::RectTransform& rect);
/// A window pixel (origin top left) in the canvas of the rect.
engine::Vector2 ScreenToCanvasPoint(const engine::RectTransform& rect, engine::Vector2 pixels);
/// Moves the rect so that its pivot lands on the canvas point, whatever its anchors.
void PlaceAtCanvasPoint(engine::RectTransform& rect, engine::Vector2 canvasPoint);

} // namespace Kel::Bowline

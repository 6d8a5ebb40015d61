#pragma once

#include "engine/math/Vector2.h"

#include <vector>

namespace content {

/// The distances the painted icons are made of, in pixels.
float Length(engine::Vector2 v);
/// From `p` to the nearest point of the segment from `a` to `b`.
float SegmentDistance(engine::Vector2 p, engine::Vector2 a, engine::Vector2 b);
/// From `p` to the nearest segment of the line through `points`.
float PolylineDistance(const std::vector<engine::Vector2>& points, engine::Vector2 p);
/// From `p` to the edges of the polygon `points` (any winding), negative inside.
float PolygonDistance(const std::vector<engine::Vector2>& points, engine::Vector2 p);

} // namespace content

/*
 * Works out distances from a point to segments, open lines and polygons, the latter two by taking
 * the nearest of their segments.
 */
#include "content/IconShapes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace content {

using engine::Vector2;

float Length(Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    // This is the squared length. Dividing the dot product by it gives the fraction along the
    // segment: from (0,0) to (4,0), p = (6,0) gives 24 / 16 = 1.5, clamped to 1, so the distance
    // is 2. When a and b coincide, t stays 0 and nothing is divided by zero.
    const float length = ab.x * ab.x + ab.y * ab.y;
    const float t = length > 0
                        ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / length, 0.0f, 1.0f)
                        : 0.0f;
    return Length(p - (a + ab * t));
}

float PolylineDistance(const std::vector<Vector2>& points, Vector2 p) {
    // Also the result for fewer than two points, which form no segment.
    float nearest = 1e9f;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        nearest = std::min(nearest, SegmentDistance(p, points[i], points[i + 1]));
    return nearest;
}

float PolygonDistance(const std::vector<Vector2>& points, Vector2 p) {
    float nearest = 1e9f;
    bool inside = false;
    // j trails i by one and starts at the last point, which closes the polygon. With no points the
    // loop does not run.
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        nearest = std::min(nearest, SegmentDistance(p, points[j], points[i]));
        const Vector2 a = points[i];
        const Vector2 b = points[j];
        // Counts the edges crossed by a ray going right from p; an odd count means inside. The
        // first test skips horizontal edges, so the division is never by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside ? -nearest : nearest;
}

} // namespace content

#pragma once

#include "engine/math/Vector2.h"

#include <cmath>
#include <iosfwd>

namespace engine {

/// An axis-aligned rectangle from corner (x, y) spanning width and height. A negative size
/// spans the other way; the edges below always report the true minimum and maximum.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    static constexpr Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    float XMin() const { return std::fmin(x, x + width); }
    float XMax() const { return std::fmax(x, x + width); }
    float YMin() const { return std::fmin(y, y + height); }
    float YMax() const { return std::fmax(y, y + height); }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 Size() const { return {width, height}; }

    /// Includes the min edges and excludes the max edges, so tiles that share an edge never
    /// both claim a point on it.
    bool Contains(Vector2 point) const {
        return point.x >= XMin() && point.x < XMax() && point.y >= YMin() && point.y < YMax();
    }
    /// True when the interiors intersect; rectangles that only touch do not overlap.
    bool Overlaps(const Rect& other) const {
        return other.XMax() > XMin() && other.XMin() < XMax() && other.YMax() > YMin() &&
               other.YMin() < YMax();
    }
};

constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(const Rect& a, const Rect& b) {
    return !(a == b);
}

std::ostream& operator<<(std::ostream& out, const Rect& rect);

} // namespace engine

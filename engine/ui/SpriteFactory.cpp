#include "engine/ui/SpriteFactory.h"

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>

namespace engine {

namespace {

// Shapes are signed distances in pixels: negative inside, positive outside. A pixel's
// coverage is how much of a one-pixel band straddling the edge its centre has passed. The
// shape is a template argument so that the per-pixel call inlines into the loop. Painted when
// first drawn: a headless game never pays for its plates and icons.
template <class Distance>
std::shared_ptr<const Sprite> Paint(const std::string& name, int width, int height, Color colour,
                                    Distance distance) {
    auto texture = std::make_shared<Texture>(
        name, width, height, [colour, distance = std::move(distance)](Texture& texture) {
            const int w = texture.Width();
            const int h = texture.Height();
            for (int y = 0; y < h; ++y) {
                const float centreY = static_cast<float>(y) + 0.5f;
                for (int x = 0; x < w; ++x) {
                    const Vector2 centre{static_cast<float>(x) + 0.5f, centreY};
                    const float coverage = math::Clamp01(0.5f - distance(centre));
                    texture.SetPixel(x, y, {colour.r, colour.g, colour.b, colour.a * coverage});
                }
            }
            texture.MarkChanged();
        });
    return std::make_shared<const Sprite>(name, std::move(texture));
}

int SideFor(float radius) {
    return std::max(1, static_cast<int>(std::ceil(2.0f * radius)));
}

float Circle(Vector2 p, Vector2 centre, float radius) {
    return Vector2::Distance(p, centre) - radius;
}

/// A box centred on `centre` with half extents `half` and rounded corners.
float RoundedBox(Vector2 p, Vector2 centre, Vector2 half, float radius) {
    const Vector2 q{std::fabs(p.x - centre.x) - half.x + radius,
                    std::fabs(p.y - centre.y) - half.y + radius};
    const Vector2 outside{std::fmax(q.x, 0.0f), std::fmax(q.y, 0.0f)};
    return outside.Magnitude() + std::fmin(std::fmax(q.x, q.y), 0.0f) - radius;
}

float Segment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float length = ab.SqrMagnitude();
    const float t = length > 0.0f ? math::Clamp01(Vector2::Dot(p - a, ab) / length) : 0.0f;
    return Vector2::Distance(p, a + ab * t);
}

/// A stroke of the given width along a polyline, with round ends and joints.
/// The points are a braced list, so painting allocates nothing per pixel.
float Stroke(Vector2 p, std::initializer_list<Vector2> points, float width) {
    float nearest = math::Infinity;
    const Vector2* at = points.begin();
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        nearest = std::fmin(nearest, Segment(p, at[i], at[i + 1]));
    return nearest - width * 0.5f;
}

/// A closed polygon (any winding); inside by the crossing count.
float Polygon(Vector2 p, std::initializer_list<Vector2> corners) {
    float nearest = math::Infinity;
    bool inside = false;
    const Vector2* at = corners.begin();
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const Vector2 a = at[i];
        const Vector2 b = at[j];
        nearest = std::fmin(nearest, Segment(p, a, b));
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside ? -nearest : nearest;
}

/// A stroke along a circle's arc, from `fromDegrees` to `toDegrees` measured from +x towards
/// +y (texture y runs down, so positive angles turn clockwise on screen); round ends.
float Arc(Vector2 p, Vector2 centre, float radius, float fromDegrees, float toDegrees,
          float width) {
    const Vector2 d = p - centre;
    const float angle = std::atan2(d.y, d.x) * math::Rad2Deg;
    if (angle >= fromDegrees && angle <= toDegrees)
        return std::fabs(d.Magnitude() - radius) - width * 0.5f;
    const auto end = [&](float degrees) {
        const float radians = degrees * math::Deg2Rad;
        return centre + Vector2{std::cos(radians), std::sin(radians)} * radius;
    };
    return std::fmin(Vector2::Distance(p, end(fromDegrees)), Vector2::Distance(p, end(toDegrees))) -
           width * 0.5f;
}

/// Scales an icon drawn on a unit square (y down) to a texture of `size` pixels.
template <class UnitDistance>
std::shared_ptr<const Sprite> PaintIcon(const std::string& name, int size, Color colour,
                                        UnitDistance unitDistance) {
    size = std::max(1, size);
    const float side = static_cast<float>(size);
    return Paint(name + "_" + std::to_string(size), size, size, colour,
                 [unitDistance, side](Vector2 p) { return unitDistance(p / side) * side; });
}

/// Painted sprites by shape, size and colour. Sprites are immutable, so a menu that asks for
/// the same plate many times (and again on every rebuild) paints it once. Main thread only.
template <class PaintIt>
std::shared_ptr<const Sprite> Cached(const char* kind, std::initializer_list<float> values,
                                     Color colour, const PaintIt& paint) {
    static std::map<std::string, std::shared_ptr<const Sprite>> painted;
    std::string key = kind;
    char number[32];
    // Exact floats in hexadecimal: two calls share a sprite only when every input is equal.
    for (float value : {colour.r, colour.g, colour.b, colour.a})
        key += (std::snprintf(number, sizeof number, " %a", static_cast<double>(value)), number);
    for (float value : values)
        key += (std::snprintf(number, sizeof number, " %a", static_cast<double>(value)), number);
    auto [it, inserted] = painted.try_emplace(std::move(key));
    if (inserted)
        it->second = paint();
    return it->second;
}

} // namespace

std::shared_ptr<const Sprite> SpriteFactory::Circle(float radius, Color colour) {
    return Cached("circle", {radius}, colour, [&] {
        radius = std::fmax(radius, 0.5f);
        const int side = SideFor(radius);
        const Vector2 centre = Vector2::One() * (static_cast<float>(side) * 0.5f);
        return Paint("circle_" + std::to_string(side), side, side, colour,
                     [centre, radius](Vector2 p) { return engine::Circle(p, centre, radius); });
    });
}

std::shared_ptr<const Sprite> SpriteFactory::SoftDisc(float radius, Color colour) {
    return Cached("soft disc", {radius}, colour, [&] {
        radius = std::fmax(radius, 0.5f);
        const int side = SideFor(radius);
        const Vector2 centre = Vector2::One() * (static_cast<float>(side) * 0.5f);
        // The one-pixel edge stretched over nine tenths of the radius: full in the middle,
        // nothing at the rim.
        return Paint("soft_disc_" + std::to_string(side), side, side, colour, [&](Vector2 p) {
            return (engine::Circle(p, centre, radius * 0.55f)) / (radius * 0.9f);
        });
    });
}

std::shared_ptr<const Sprite> SpriteFactory::Ring(float innerRadius, float outerRadius,
                                                  Color colour) {
    return Cached("ring", {innerRadius, outerRadius}, colour, [&] {
        if (innerRadius > outerRadius)
            std::swap(innerRadius, outerRadius);
        innerRadius = std::fmax(innerRadius, 0.0f);
        outerRadius = std::fmax(outerRadius, 0.5f);
        const int side = SideFor(outerRadius);
        const Vector2 centre = Vector2::One() * (static_cast<float>(side) * 0.5f);
        return Paint("ring_" + std::to_string(side), side, side, colour,
                     [centre, innerRadius, outerRadius](Vector2 p) {
                         const float fromCentre = Vector2::Distance(p, centre);
                         return std::fmax(fromCentre - outerRadius, innerRadius - fromCentre);
                     });
    });
}

std::shared_ptr<const Sprite> SpriteFactory::RoundedRect(int width, int height, float cornerRadius,
                                                         Color colour) {
    return Cached(
        "rounded", {static_cast<float>(width), static_cast<float>(height), cornerRadius}, colour,
        [&] {
            width = std::max(1, width);
            height = std::max(1, height);
            const Vector2 half{static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f};
            const float radius = math::Clamp(cornerRadius, 0.0f, std::fmin(half.x, half.y));
            return Paint("rounded_" + std::to_string(width) + "x" + std::to_string(height), width,
                         height, colour,
                         [half, radius](Vector2 p) { return RoundedBox(p, half, half, radius); });
        });
}

std::shared_ptr<const Sprite> SpriteFactory::CheckMark(int size, Color colour) {
    return Cached("checkmark", {static_cast<float>(size)}, colour, [&] {
        return PaintIcon("check", size, colour, [](Vector2 p) {
            return Stroke(p, {{0.2f, 0.52f}, {0.42f, 0.74f}, {0.8f, 0.3f}}, 0.13f);
        });
    });
}

std::shared_ptr<const Sprite> SpriteFactory::Cross(int size, Color colour) {
    return Cached("cross", {static_cast<float>(size)}, colour, [&] {
        return PaintIcon("cross", size, colour, [](Vector2 p) {
            return std::fmin(Stroke(p, {{0.25f, 0.25f}, {0.75f, 0.75f}}, 0.13f),
                             Stroke(p, {{0.75f, 0.25f}, {0.25f, 0.75f}}, 0.13f));
        });
    });
}

std::shared_ptr<const Sprite> SpriteFactory::Speaker(int size, Color colour) {
    return Cached("speaker", {static_cast<float>(size)}, colour, [&] {
        return PaintIcon("speaker", size, colour, [](Vector2 p) {
            const float body = RoundedBox(p, {0.24f, 0.5f}, {0.08f, 0.1f}, 0.02f);
            const float cone = Polygon(p, {{0.3f, 0.4f}, {0.5f, 0.2f}, {0.5f, 0.8f}, {0.3f, 0.6f}});
            const float nearWave = Arc(p, {0.5f, 0.5f}, 0.16f, -45.0f, 45.0f, 0.06f);
            const float farWave = Arc(p, {0.5f, 0.5f}, 0.3f, -45.0f, 45.0f, 0.06f);
            return std::fmin(std::fmin(body, cone), std::fmin(nearWave, farWave));
        });
    });
}

std::shared_ptr<const Sprite> SpriteFactory::Vibration(int size, Color colour) {
    return Cached("vibration", {static_cast<float>(size)}, colour, [&] {
        return PaintIcon("vibration", size, colour, [](Vector2 p) {
            // A phone outline with a shake mark on each side.
            const float phone =
                std::fabs(RoundedBox(p, {0.5f, 0.5f}, {0.15f, 0.28f}, 0.05f)) - 0.03f;
            const float left = Stroke(
                p, {{0.22f, 0.32f}, {0.15f, 0.41f}, {0.22f, 0.5f}, {0.15f, 0.59f}, {0.22f, 0.68f}},
                0.05f);
            const float right = Stroke(
                p, {{0.78f, 0.32f}, {0.85f, 0.41f}, {0.78f, 0.5f}, {0.85f, 0.59f}, {0.78f, 0.68f}},
                0.05f);
            return std::fmin(phone, std::fmin(left, right));
        });
    });
}

} // namespace engine

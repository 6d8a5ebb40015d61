/*
 * Builds the eight skill pictures from signed distance shapes and adds them to AssetSources by
 * name. Small functions make the shapes, each a distance function with its bounding box, and each
 * picture function lists them with colours, bottom layer first. Paint puts that list on a round
 * badge and hands it to a texture as a callback, so no pixel is computed while the icons are being
 * added. The callback may run long after the picture functions have returned, which is why the
 * shapes capture their points and sizes by value.
 */
#include "content/SkillIcons.h"

#include "content/IconShapes.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace content {

namespace {

using engine::Color;
using engine::Vector2;

// The emblems below use fixed pixel positions on a 256 by 256 square, with y growing downwards.
// Changing Side alone would resize the badge but leave the emblems where they are.
constexpr int Side = 256;
constexpr float Pi = 3.14159265f;

// Shapes are signed distances in pixels, negative inside; the icon is painted layer over
// layer with one pixel of smooth edge. Each shape keeps a box outside which its distance is
// at least one pixel, so a layer is only asked about the pixels it can cover.
struct Distance {
    std::function<float(Vector2)> distance;
    Vector2 low;
    Vector2 high;

    float operator()(Vector2 p) const { return distance(p); }
    // A quick test before the costlier distance call: a pixel outside the box would get zero
    // coverage anyway.
    bool Near(Vector2 p) const {
        return p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y;
    }
};

/// The box around points, widened by `margin` plus a pixel to spare.
Distance Around(std::function<float(Vector2)> distance, const std::vector<Vector2>& points,
                float margin) {
    // Needs at least one point, as front() on an empty list is undefined.
    Vector2 low = points.front();
    Vector2 high = points.front();
    for (Vector2 point : points) {
        low = {std::min(low.x, point.x), std::min(low.y, point.y)};
        high = {std::max(high.x, point.x), std::max(high.y, point.y)};
    }
    // A disc at (118, 146) with radius 62 gets a pad of 63, so its box runs from (55, 83) to (181,
    // 209). The spare pixel holds the soft edge, which reaches half a pixel outside the shape.
    const float pad = margin + 1;
    return {std::move(distance), {low.x - pad, low.y - pad}, {high.x + pad, high.y + pad}};
}

struct Layer {
    Distance shape;
    Color colour;
};

Distance Disc(Vector2 centre, float radius) {
    return Around([=](Vector2 p) { return Length(p - centre) - radius; }, {centre}, radius);
}

// The width is centred on the radius: radius 78 and width 10 cover distances 73 to 83 from the
// centre.
Distance Ring(Vector2 centre, float radius, float width) {
    return Around([=](Vector2 p) { return std::fabs(Length(p - centre) - radius) - width / 2; },
                  {centre}, radius + width / 2);
}

Distance Stroke(std::vector<Vector2> points, float width) {
    return Around([points, width](Vector2 p) { return PolylineDistance(points, p) - width / 2; },
                  points, width / 2);
}

// A filled polygon (any winding): the distance to its edges, negative inside.
Distance Polygon(std::vector<Vector2> points) {
    // No margin is needed, since a polygon never reaches beyond its corners.
    return Around([points](Vector2 p) { return PolygonDistance(points, p); }, points, 0);
}

// The smaller distance wins, so a point is inside if it is inside either part: -3 and 5 give -3.
// As one layer, the joined shape is blended once and shows no soft edge where its parts overlap.
// Outside the joint box both distances are at least one pixel, so the rule for boxes still holds.
Distance Union(Distance a, Distance b) {
    const Vector2 low{std::min(a.low.x, b.low.x), std::min(a.low.y, b.low.y)};
    const Vector2 high{std::max(a.high.x, b.high.x), std::max(a.high.y, b.high.y)};
    return {[=](Vector2 p) { return std::min(a(p), b(p)); }, low, high};
}

// Blends colours whose channels are not multiplied by their alpha, hence the division. White at
// alpha 0.35 over an opaque red of 0.93 gives alpha 1 and red 0.35 + 0.93 * 0.65, about 0.95.
Color Over(Color under, Color over) {
    const float alpha = over.a + under.a * (1 - over.a);
    // Two fully transparent colours would otherwise divide by zero.
    if (alpha <= 0)
        return {0, 0, 0, 0};
    const auto mix = [&](float top, float bottom) {
        return (top * over.a + bottom * under.a * (1 - over.a)) / alpha;
    };
    return {mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b), alpha};
}

// Painted when first drawn: a headless game never looks at the pictures.
std::shared_ptr<const engine::Sprite> Paint(const std::string& name, Color badge,
                                            const std::vector<Layer>& layers) {
    const Vector2 centre{Side / 2.0f, Side / 2.0f};
    // The badge has radius 126 and the pale ring covers 115 to 123, so the ring stays inside it.
    // Both come before the emblem's layers and so lie beneath them.
    std::vector<Layer> all = {{Disc(centre, Side / 2.0f - 2), badge},
                              {Ring(centre, Side / 2.0f - 9, 8), {1, 1, 1, 0.35f}}};
    all.insert(all.end(), layers.begin(), layers.end());
    auto texture = std::make_shared<engine::Texture>(
        name, Side, Side, [all = std::move(all)](engine::Texture& texture) {
            for (int y = 0; y < Side; ++y)
                for (int x = 0; x < Side; ++x) {
                    // Samples at the pixel's centre, so shapes placed on whole coordinates come
                    // out symmetrical.
                    const Vector2 p{x + 0.5f, y + 0.5f};
                    Color pixel{0, 0, 0, 0};
                    for (const Layer& layer : all) {
                        if (!layer.shape.Near(p))
                            continue;
                        // Coverage falls from 1 at half a pixel inside the edge to 0 at half a
                        // pixel outside: a distance of -0.2 gives 0.7, and the edge itself 0.5.
                        const float coverage = std::clamp(0.5f - layer.shape(p), 0.0f, 1.0f);
                        if (coverage > 0)
                            pixel = Over(pixel, {layer.colour.r, layer.colour.g, layer.colour.b,
                                                 layer.colour.a * coverage});
                    }
                    // Written for every pixel, covered or not, so the corners outside the badge
                    // are set to transparent.
                    texture.SetPixel(x, y, pixel);
                }
            texture.MarkChanged();
        });
    return std::make_shared<const engine::Sprite>(name, std::move(texture));
}

const Color Light{1, 1, 1, 1};
const Color Dark{0.1f, 0.1f, 0.14f, 1};

// A round bomb with a fuse and its spark.
std::shared_ptr<const engine::Sprite> Bomb() {
    // The spark is painted last because it hides the end of the fuse, about 7 pixels from its
    // centre.
    return Paint("skill_bomb", {0.93f, 0.45f, 0.16f, 1},
                 {{Disc({118, 146}, 62), Dark},
                  {Disc({98, 124}, 16), {1, 1, 1, 0.35f}},
                  {Stroke({{150, 92}, {170, 66}, {186, 58}}, 12), {0.6f, 0.45f, 0.3f, 1}},
                  {Disc({192, 54}, 16), {1.0f, 0.92f, 0.3f, 1}}});
}

// A flame: a drop pointing up, with a yellow heart.
Distance Flame(Vector2 base, float radius, float height) {
    // The triangle's lower corners lie almost exactly on the circle, as 0.97 and 0.25 squared add
    // up to about 1.003, so the sides meet the disc without a step. The tip is `height` above the
    // disc's centre, not above its top.
    return Union(Disc(base, radius), Polygon({{base.x - radius * 0.97f, base.y - radius * 0.25f},
                                              {base.x, base.y - height},
                                              {base.x + radius * 0.97f, base.y - radius * 0.25f}}));
}

std::shared_ptr<const engine::Sprite> Fire() {
    // The outer flame spans y 10 to 218 and the inner one 88 to 210, which leaves an orange border
    // all round the heart.
    return Paint("skill_fire", {0.85f, 0.16f, 0.12f, 1},
                 {{Flame({128, 160}, 58, 150), {1.0f, 0.55f, 0.12f, 1}},
                  {Flame({128, 178}, 32, 90), {1.0f, 0.9f, 0.3f, 1}}});
}

std::shared_ptr<const engine::Sprite> Lightning() {
    // The corners follow the outline in order; swapping two would make its edges cross.
    return Paint("skill_lightning", {0.2f, 0.36f, 0.85f, 1},
                 {{Polygon({{150, 34}, {84, 138}, {124, 138}, {100, 222}, {176, 110}, {134, 110}}),
                   {1.0f, 0.95f, 0.4f, 1}}});
}

// Three arrows falling slantwise.
std::shared_ptr<const engine::Sprite> Rain() {
    std::vector<Layer> layers;
    for (int i = 0; i < 3; ++i) {
        // The shafts are based on x 78, 128 and 178. The middle arrow starts at y 46 and the
        // others at 70, so the heads do not line up in a row.
        const float x = 78.0f + 50.0f * i;
        const float y = 60.0f + (i == 1 ? -14.0f : 10.0f);
        layers.push_back({Stroke({{x + 22, y}, {x - 10, y + 110}}, 9), Light});
        layers.push_back({Polygon({{x - 24, y + 96}, {x - 14, y + 140}, {x + 8, y + 104}}), Light});
    }
    return Paint("skill_rain", {0.25f, 0.6f, 0.75f, 1}, layers);
}

std::shared_ptr<const engine::Sprite> Turret() {
    // Base, dome and barrel share one dark colour and overlap, so they read as a single
    // silhouette. The red disc comes last, on the point where the barrel leaves the dome.
    return Paint("skill_turret", {0.42f, 0.48f, 0.55f, 1},
                 {{Polygon({{72, 196}, {184, 196}, {164, 150}, {92, 150}}), Dark},
                  {Disc({128, 138}, 40), Dark},
                  {Stroke({{128, 138}, {196, 84}}, 22), Dark},
                  {Disc({128, 138}, 14), {0.9f, 0.3f, 0.25f, 1}}});
}

// A saw blade: a toothed wheel with a hub.
std::shared_ptr<const engine::Sprite> Saw() {
    std::vector<Vector2> teeth;
    constexpr int Teeth = 12;
    for (int i = 0; i < Teeth * 2; ++i) {
        const float angle = 2 * Pi * i / (Teeth * 2);
        // Even corners are tips and odd ones notches, 15 degrees apart: corner 0 is at (224, 128),
        // corner 1 at about (196, 146).
        const float radius = i % 2 == 0 ? 96.0f : 70.0f;
        teeth.push_back({128 + radius * std::cos(angle), 128 + radius * std::sin(angle)});
    }
    return Paint("skill_saw", {0.55f, 0.2f, 0.6f, 1},
                 {{Polygon(teeth), {0.85f, 0.87f, 0.9f, 1}},
                  {Disc({128, 128}, 26), Dark},
                  {Disc({128, 128}, 10), {0.85f, 0.87f, 0.9f, 1}}});
}

// A heart with a plus: fallen archers stand up again.
std::shared_ptr<const engine::Sprite> Revive() {
    // The discs overlap in the middle, and the triangle's upper corners lie on their outer edges,
    // about 38 pixels from each centre, so the outline runs on smoothly down to the point at (128,
    // 200).
    const Distance heart = Union(Union(Disc({100, 110}, 38), Disc({156, 110}, 38)),
                                 Polygon({{64, 122}, {192, 122}, {128, 200}}));
    return Paint("skill_revive", {0.2f, 0.62f, 0.32f, 1},
                 {{heart, {0.95f, 0.3f, 0.35f, 1}},
                  {Stroke({{128, 96}, {128, 150}}, 14), Light},
                  {Stroke({{101, 123}, {155, 123}}, 14), Light}});
}

// A clock with a quarter of its face cut away: less to wait.
std::shared_ptr<const engine::Sprite> CoolDown() {
    // The rim and hands follow the quarter because it would otherwise cover part of both: the
    // upright hand runs along its left edge.
    return Paint("skill_cooldown", {0.15f, 0.6f, 0.66f, 1},
                 {{Disc({128, 128}, 78), Light},
                  {Polygon({{128, 128}, {128, 44}, {212, 44}, {212, 128}}), {0.3f, 0.8f, 0.85f, 1}},
                  {Ring({128, 128}, 78, 10), Dark},
                  {Stroke({{128, 128}, {128, 74}}, 12), Dark},
                  {Stroke({{128, 128}, {88, 150}}, 12), Dark}});
}

} // namespace

// Run this before loading skill data that names these icons, since the loader rejects unknown
// sprites. A sprite already stored under one of the names is replaced.
void AddSkillIcons(AssetSources& sources) {
    for (auto sprite : {Bomb(), Fire(), Lightning(), Rain(), Turret(), Saw(), Revive(), CoolDown()})
        sources.sprites[sprite->Name()] = sprite;
}

} // namespace content

/*
 * Draws the upgrade pictures in code and registers them as sprites under fixed names. Disc, Stroke
 * and Polygon make distance functions, an icon is a list of such shapes with colours, and Paint
 * wraps that list in a texture that fills its pixels on demand. AddUpgradeIcons has to run before
 * the upgrades are loaded if their entries name these icons.
 */
#include "content/UpgradeIcons.h"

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

// The icons give their points in pixels of this square, so another side would crop or pad them,
// not scale them.
constexpr int Side = 128;

// Shapes are signed distances in pixels, negative inside, painted with one pixel of edge.
using Distance = std::function<float(Vector2)>;

Distance Disc(Vector2 centre, float radius) {
    return [=](Vector2 p) { return Length(p - centre) - radius; };
}

// Half the width lies on either side of the line: a width of 10 covers points up to 5 away.
Distance Stroke(std::vector<Vector2> points, float width) {
    return [points = std::move(points), width](Vector2 p) {
        return PolylineDistance(points, p) - width / 2;
    };
}

Distance Polygon(std::vector<Vector2> points) {
    // The shape owns its points, because it is called long after the icon function has returned.
    return [points = std::move(points)](Vector2 p) { return PolygonDistance(points, p); };
}

struct Layer {
    Distance shape;
    Color colour;
};

// Painted when first drawn: a headless game never looks at the pictures.
std::shared_ptr<const engine::Sprite> Paint(const std::string& name,
                                            const std::vector<Layer>& layers) {
    // `layers` is captured by copy; the list passed in is a temporary that is gone when the
    // painting runs.
    auto texture =
        std::make_shared<engine::Texture>(name, Side, Side, [layers](engine::Texture& texture) {
            for (int y = 0; y < Side; ++y)
                for (int x = 0; x < Side; ++x) {
                    // Sampled at the pixel's centre, half a pixel in from its corner.
                    const Vector2 p{x + 0.5f, y + 0.5f};
                    Color pixel{0, 0, 0, 0};
                    // Layers go on from first to last, so later ones cover earlier ones.
                    for (const Layer& layer : layers) {
                        // Turns distance into coverage: 1 from half a pixel inside, 0.5 on the
                        // outline, 0 from half a pixel outside.
                        const float a =
                            layer.colour.a * std::clamp(0.5f - layer.shape(p), 0.0f, 1.0f);
                        // Besides saving work, this keeps `alpha` above 0 for the division below.
                        if (a <= 0)
                            continue;
                        // Blends the layer over what is there, with colours not multiplied by
                        // alpha. White at 0.9 over opaque wood gives alpha 0.9 + 1 * 0.1 = 1 and
                        // red 0.9 + 0.78 * 0.1 = 0.978.
                        const float alpha = a + pixel.a * (1 - a);
                        const auto mix = [&](float top, float bottom) {
                            return (top * a + bottom * pixel.a * (1 - a)) / alpha;
                        };
                        pixel = {mix(layer.colour.r, pixel.r), mix(layer.colour.g, pixel.g),
                                 mix(layer.colour.b, pixel.b), alpha};
                    }
                    texture.SetPixel(x, y, pixel);
                }
            texture.MarkChanged();
        });
    return std::make_shared<const engine::Sprite>(name, std::move(texture));
}

const Color Wood{0.78f, 0.52f, 0.28f, 1};
const Color Steel{0.86f, 0.88f, 0.92f, 1};
const Color String{1, 1, 1, 0.9f};
const Color Gold{1.0f, 0.8f, 0.22f, 1};
const Color DeepGold{0.8f, 0.55f, 0.1f, 1};

// A bow drawn as an arc with its string and an arrow across it.
std::shared_ptr<const engine::Sprite> Archer() {
    std::vector<Vector2> arc;
    for (int i = 0; i <= 16; ++i) {
        // Seventeen points from -1.2 to 1.2 radians; the middle one, at angle 0, is the bow's
        // foremost point (88, 64).
        const float angle = -1.2f + 2.4f * static_cast<float>(i) / 16.0f;
        arc.push_back({40 + 48 * std::cos(angle), 64 + 52 * std::sin(angle)});
    }
    // The string joins the arc's two ends. The shaft runs to x 104 while the head begins at 98, so
    // no gap shows between them.
    return Paint("upgrade_archer", {{Stroke(arc, 10), Wood},
                                    {Stroke({arc.front(), arc.back()}, 3), String},
                                    {Stroke({{18, 64}, {104, 64}}, 6), Steel},
                                    {Polygon({{120, 64}, {98, 52}, {98, 76}}), Steel}});
}

// An arrowhead pointing up: harder hits.
std::shared_ptr<const engine::Sprite> Damage() {
    // The shaft starts at the head's notch, (64, 54), so the two shapes join.
    return Paint("upgrade_damage", {{Polygon({{64, 10}, {100, 66}, {64, 54}, {28, 66}}), Steel},
                                    {Stroke({{64, 54}, {64, 118}}, 10), Wood}});
}

// A gold coin with a rim and a bar across it.
std::shared_ptr<const engine::Sprite> Income() {
    // The smaller disc leaves a rim 10 pixels wide; in the other order the large one would hide
    // it.
    return Paint("upgrade_income", {{Disc({64, 64}, 54), DeepGold},
                                    {Disc({64, 64}, 44), Gold},
                                    {Stroke({{64, 36}, {64, 92}}, 12), DeepGold}});
}

} // namespace

void AddUpgradeIcons(AssetSources& sources) {
    // Assigning by name replaces a sprite already registered under it.
    sources.sprites["upgrade_archer"] = Archer();
    sources.sprites["upgrade_damage"] = Damage();
    sources.sprites["upgrade_income"] = Income();
}

} // namespace content

/*
 * Builds the frame's blended geometry on the CPU as one vertex array, one index array and a list
 * of batches that are ranges of the indices. Lines and trails are reduced to points and colours
 * for AddRibbon, dots and particles to AddDisc, and sprites to a single quad; all of them get
 * their batch from OpenBatch. Clear starts a frame, and the order of the Add calls becomes the
 * draw order, because batches are never sorted or merged afterwards. The scratch vectors are
 * refilled by each call that uses them and hold nothing between calls.
 */
#include "app/render/StreamedGeometry.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace app {

namespace {

using engine::Color;
using engine::Vector3;

// Without a material the colour is white, which leaves the colour it is multiplied by unchanged.
Color MaterialColour(const std::shared_ptr<engine::Material>& material) {
    return material ? material->Colour() : Color::White();
}

} // namespace

// Clearing a vector keeps its capacity, so the next frame reuses the storage. It also lets go of
// the batches' hold on their textures.
void StreamedGeometry::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    open_ = false;
}

std::uint32_t StreamedGeometry::AddVertex(Vector3 position, Color colour, float u, float v,
                                          float shape) {
    vertices_.push_back({{position.x, position.y, position.z},
                         {colour.r, colour.g, colour.b, colour.a},
                         {u, v},
                         shape});
    return static_cast<std::uint32_t>(vertices_.size() - 1);
}

void StreamedGeometry::AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                               float shape, const std::shared_ptr<const engine::Texture>& texture) {
    // The batch must be opened before the indices go in, as a new one records the current index
    // count as its start. Corners 0, 1, 2, 3 become the triangles 0, 1, 2 and 0, 2, 3.
    Batch& batch = OpenBatch(shape, texture);
    indices_.insert(indices_.end(), {a, b, c, a, c, d});
    batch.count += 6;
}

StreamedGeometry::Batch&
StreamedGeometry::OpenBatch(float shape, const std::shared_ptr<const engine::Texture>& texture) {
    // Only the last batch can grow. Disc, disc, sprite, disc therefore makes three batches:
    // joining the last disc to the first two would draw it before the sprite. The returned
    // reference holds only until another batch is added.
    Batch* batch = open_ && !batches_.empty() ? &batches_.back() : nullptr;
    if (batch && (batch->shape != shape || batch->texture != texture))
        batch = nullptr;
    if (!batch) {
        batches_.push_back({indices_.size(), 0, texture, shape});
        batch = &batches_.back();
        open_ = true;
    }
    return *batch;
}

void StreamedGeometry::AddDisc(const SceneView& view, Vector3 centre, float diameter,
                               Color colour) {
    const float half = diameter * 0.5f;
    const Vector3 right = view.right * half;
    const Vector3 up = view.up * half;
    const Vector3 corners[4] = {centre - right - up, centre + right - up, centre + right + up,
                                centre - right + up};
    // The uv runs from -1 to 1 over the quad, so length 1 falls at half the diameter from the
    // centre, where the disc shader has faded to nothing.
    const float us[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
    const float vs[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
    std::uint32_t at[4];
    for (int i = 0; i < 4; ++i)
        at[i] = AddVertex(corners[i], colour, us[i], vs[i], SoftDisc);
    AddQuad(at[0], at[1], at[2], at[3], SoftDisc, nullptr);
}

void StreamedGeometry::AddRibbon(const SceneView& view, const std::vector<Vector3>& points,
                                 const std::vector<Color>& colours, float width) {
    // Written as a negation so that a NaN width is turned away too. `colours` must hold one entry
    // for each point.
    if (points.size() < 2 || !(width > 0.0f))
        return;
    const float half = width * 0.5f;
    // Two vertices a point, shared by the segments on either side.
    const auto first = static_cast<std::uint32_t>(vertices_.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // An inner point takes its direction from both neighbours, which bends the band evenly at
        // a corner. The first and last points have one neighbour and use themselves for the other.
        const Vector3 before = points[i == 0 ? 0 : i - 1];
        const Vector3 after = points[i + 1 < points.size() ? i + 1 : i];
        const Vector3 along = (after - before).Normalized();
        // Across the line and square to the view, so the band always faces the camera.
        Vector3 across =
            Vector3::Cross(along, (view.position - points[i]).Normalized()).Normalized();
        // The cross product vanishes where the line runs straight at the camera or the neighbours
        // coincide. The view's right stands in, as otherwise both vertices would land on the point
        // and pinch the band.
        if (across == Vector3::Zero())
            across = view.right;
        AddVertex(points[i] - across * half, colours[i], 0, 0, Solid);
        AddVertex(points[i] + across * half, colours[i], 0, 0, Solid);
    }
    // The band's quads, one a segment, all in one batch.
    Batch& batch = OpenBatch(Solid, nullptr);
    const std::size_t segments = points.size() - 1;
    const std::size_t at = indices_.size();
    indices_.resize(at + 6 * segments);
    std::uint32_t* out = indices_.data() + at;
    for (std::size_t i = 0; i < segments; ++i, out += 6) {
        // Point i owns vertices first + 2i and first + 2i + 1. With `first` at 10, segment 1 has a
        // = 12, b = 13, c = 15 and d = 14, giving the triangles 12, 13, 15 and 12, 15, 14.
        const std::uint32_t a = first + static_cast<std::uint32_t>(2 * i);
        const std::uint32_t b = a + 1;
        const std::uint32_t c = a + 3;
        const std::uint32_t d = a + 2;
        out[0] = a;
        out[1] = b;
        out[2] = c;
        out[3] = a;
        out[4] = c;
        out[5] = d;
    }
    batch.count += 6 * segments;
}

void StreamedGeometry::AddLine(const SceneView& view, const engine::LineRenderer& line) {
    const Color colour = line.Colour() * MaterialColour(line.GetMaterial());
    if (line.Dotted()) {
        for (const Vector3& dot : line.DotPositions())
            AddDisc(view, dot, line.Width(), colour);
        return;
    }
    points_ = line.WorldPositions();
    colours_.assign(points_.size(), colour);
    AddRibbon(view, points_, colours_, line.Width());
}

void StreamedGeometry::AddTrail(const SceneView& view, const engine::TrailRenderer& trail,
                                double gameTime) {
    const auto& recorded = trail.Points();
    // A trail time of zero would be a division by zero in the fade below.
    if (recorded.empty() || !(trail.Time() > 0.0f))
        return;
    const Color colour = trail.Colour() * MaterialColour(trail.GetMaterial());
    points_.clear();
    colours_.clear();
    // Older points fade out: a point is gone once it has lived the trail's time.
    for (const engine::TrailRenderer::Point& point : recorded) {
        // The age is taken in double, so a long game time does not eat up its precision. With a
        // trail time of 2, a point 0.5 old keeps 0.75 of its alpha; one 3 old comes to -0.5 and is
        // clamped to 0.
        const float life =
            1.0f - static_cast<float>((gameTime - point.time) / static_cast<double>(trail.Time()));
        Color faded = colour;
        faded.a *= std::clamp(life, 0.0f, 1.0f);
        points_.push_back(point.position);
        colours_.push_back(faded);
    }
    // The streak reaches the object itself, not only its last recorded point.
    const Vector3 head = trail.GetTransform().Position();
    // `points_` has an entry here because `recorded` was not empty. The distance check avoids a
    // last segment too short to give a direction. The head has no age and so keeps the full
    // colour.
    if (trail.Emitting() && Vector3::Distance(head, points_.back()) > 1e-4f) {
        points_.push_back(head);
        colours_.push_back(colour);
    }
    AddRibbon(view, points_, colours_, trail.Width());
}

void StreamedGeometry::AddParticles(const SceneView& view, const engine::ParticleSystem& system) {
    const Color tint = MaterialColour(system.GetMaterial());
    const auto& particles = system.Particles();
    placed_.clear();
    for (std::size_t i = 0; i < particles.size(); ++i) {
        const Vector3 position = system.WorldPosition(particles[i]);
        placed_.push_back({position, view.DepthOf(position), i});
    }
    // Blending lays each disc over what is already there, so nearer ones must come later. The
    // order holds within this system only; equal depths may fall either way.
    std::sort(placed_.begin(), placed_.end(),
              [](const Placed& a, const Placed& b) { return a.depth > b.depth; });
    for (const Placed& item : placed_) {
        const engine::ParticleSystem::Particle& particle = particles[item.particle];
        AddDisc(view, item.position, particle.size, system.ColourOf(particle) * tint);
    }
}

void StreamedGeometry::AddSprite(const engine::SpriteRenderer& renderer) {
    if (!renderer.GetSprite() || !renderer.GetSprite()->GetTexture())
        return;
    const engine::Sprite& sprite = *renderer.GetSprite();
    const std::shared_ptr<const engine::Texture>& texture = sprite.GetTexture();
    const Color colour = renderer.Colour() * MaterialColour(renderer.GetMaterial());
    const engine::Vector2 size = renderer.Size();
    const engine::Vector2 pivot = sprite.Pivot();
    const engine::Rect pixels = sprite.PixelRect();
    const float textureWidth = static_cast<float>(texture->Width());
    const float textureHeight = static_cast<float>(texture->Height());
    // The sprite's rect counts texture rows from the top, as the texture does.
    const float u0 = pixels.XMin() / textureWidth;
    const float u1 = pixels.XMax() / textureWidth;
    const float vTop = pixels.YMin() / textureHeight;
    const float vBottom = pixels.YMax() / textureHeight;
    // The pivot is a fraction of the size and lies at the object's origin: a width of 2 spans -1
    // to 1 with pivot 0.5, and 0 to 2 with pivot 0.
    const float x0 = -pivot.x * size.x;
    const float x1 = (1.0f - pivot.x) * size.x;
    const float y0 = -pivot.y * size.y;
    const float y1 = (1.0f - pivot.y) * size.y;
    const engine::Transform& transform = renderer.GetTransform();
    const Vector3 corners[4] = {
        transform.TransformPoint({x0, y0, 0}), transform.TransformPoint({x1, y0, 0}),
        transform.TransformPoint({x1, y1, 0}), transform.TransformPoint({x0, y1, 0})};
    const float us[4] = {u0, u1, u1, u0};
    // The lower corners take the larger v because rows count downwards. Rows 16 to 32 of a texture
    // 64 high give 0.25 at the top and 0.5 at the bottom.
    const float vs[4] = {vBottom, vBottom, vTop, vTop};
    std::uint32_t at[4];
    for (int i = 0; i < 4; ++i)
        at[i] = AddVertex(corners[i], colour, us[i], vs[i], Picture);
    AddQuad(at[0], at[1], at[2], at[3], Picture, texture);
}

} // namespace app

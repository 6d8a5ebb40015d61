#pragma once

#include "app/render/SceneView.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Texture.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class LineRenderer;
class ParticleSystem;
class SpriteRenderer;
class TrailRenderer;
} // namespace engine

namespace app {

/// The see-through geometry rebuilt every frame, as plain vertex and index arrays: lines and
/// trails as bands turned to face the camera, dots and particles as camera-facing soft discs,
/// sprites as pictures at their object's placement. Everything added goes into batches of
/// consecutive triangles of one shape (and one picture), in the order added, so that each
/// batch is drawn by a program that does only its shape's work a pixel.
class StreamedGeometry {
public:
    /// What the fragment shader makes of a vertex's uv.
    static constexpr float Solid = 0.0f;
    static constexpr float SoftDisc = 1.0f; ///< uv from -1 to 1 across the disc
    static constexpr float Picture = 2.0f;  ///< uv into the batch's texture

    struct Vertex {
        float position[3];
        float colour[4];
        float uv[2];
        float shape;
    };
    /// A run of indices drawn in one call.
    struct Batch {
        std::size_t first = 0;
        std::size_t count = 0;
        /// The picture sampled; empty for solid bands and discs.
        std::shared_ptr<const engine::Texture> texture;
        /// Solid, SoftDisc or Picture, for every vertex of the batch.
        float shape = Solid;
    };

    void Clear();
    /// A band `Width` wide through the line's points, or a disc of that size at each dot.
    void AddLine(const SceneView& view, const engine::LineRenderer& line);
    /// A band through the recorded points (and on to the object while it emits), each point
    /// fading out as it nears `gameTime` minus the trail's time.
    void AddTrail(const SceneView& view, const engine::TrailRenderer& trail, double gameTime);
    /// One disc a particle, farthest first.
    void AddParticles(const SceneView& view, const engine::ParticleSystem& system);
    /// One quad with the sprite's part of its texture; nothing without a texture.
    void AddSprite(const engine::SpriteRenderer& sprite);
    /// What is added next starts a batch of its own (something else is drawn in between).
    void EndBatch() { open_ = false; }

    const std::vector<Vertex>& Vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }
    const std::vector<Batch>& Batches() const { return batches_; }

private:
    void AddRibbon(const SceneView& view, const std::vector<engine::Vector3>& points,
                   const std::vector<engine::Color>& colours, float width);
    void AddDisc(const SceneView& view, engine::Vector3 centre, float diameter,
                 engine::Color colour);
    /// Adds a vertex; its index is what AddQuad takes.
    std::uint32_t AddVertex(engine::Vector3 position, engine::Color colour, float u, float v,
                            float shape);
    /// Two triangles over four vertices of `shape`, corners in order round the quad, sampling
    /// `texture` (empty: none). The quad joins the open batch when that has the same shape
    /// and picture.
    void AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, float shape,
                 const std::shared_ptr<const engine::Texture>& texture);
    /// The open batch when it has `shape` and `texture`, else a new one, left open.
    Batch& OpenBatch(float shape, const std::shared_ptr<const engine::Texture>& texture);

    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Batch> batches_;
    bool open_ = false;
    // Kept between frames so that streaming thousands of trails allocates nothing.
    std::vector<engine::Vector3> points_;
    std::vector<engine::Color> colours_;
    struct Placed {
        engine::Vector3 position;
        float depth;
        std::size_t particle;
    };
    std::vector<Placed> placed_;
};

} // namespace app

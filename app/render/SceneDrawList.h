#pragma once

#include "app/render/SceneView.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {
class LineRenderer;
class ParticleSystem;
class RenderRegistry;
class SkinnedMeshRenderer;
class SpriteRenderer;
class TrailRenderer;
} // namespace engine

namespace app {

/// What one frame of the world draws and in which order, gathered from the live renderers.
/// Opaque meshes come first, by render queue and then mesh by mesh, so that the instances of
/// one mesh are drawn together (depth testing keeps the picture right whatever the order).
/// Everything see-through follows back to front: by render queue, then sorting order (for
/// sprites), then farthest first. A mesh renderer whose material carries "_TopColor" and
/// "_BottomColor" is the background and is not drawn as a mesh. Renderers with nothing to
/// show (no mesh or no triangles, a line without points, an empty trail, no particles, a
/// sprite without a picture) are left out, and so are meshes, lines and trails wholly outside
/// the view.
class SceneDrawList {
public:
    /// One mesh at its place in the world.
    struct MeshDraw {
        std::shared_ptr<const engine::Mesh> mesh;
        /// The renderer whose blend shapes deform the mesh; nullptr when it is drawn as
        /// modelled (no shape applied), so it shares the mesh's instances.
        engine::SkinnedMeshRenderer* deformedBy = nullptr;
        engine::Matrix4x4 model;
        /// The material's colour, white without one.
        engine::Color colour = engine::Color::White();
        int queue = engine::Material::OpaqueQueue;
        /// A mirroring scale turns the faces' winding round.
        bool mirrored = false;
    };
    /// A see-through mesh, or a renderer whose camera-facing geometry is built as it is drawn.
    using SeeThroughDraw =
        std::variant<MeshDraw, const engine::LineRenderer*, const engine::TrailRenderer*,
                     const engine::ParticleSystem*, const engine::SpriteRenderer*>;

    /// True for a material the background gradient reads.
    static bool IsGradient(const engine::Material& material);
    /// The material of the first live mesh renderer that paints the background; nullptr for
    /// none.
    static const engine::Material* FindBackground(const engine::RenderRegistry& registry);

    /// Replaces the lists with what the live renderers show through `view`.
    void Gather(const engine::RenderRegistry& registry, const SceneView& view);
    /// How many renderers the last Gather left out for lying outside the view.
    std::size_t OutsideView() const { return outsideView_; }

    /// In drawing order; transient, like the renderers they point to.
    const std::vector<MeshDraw>& Opaque() const { return opaque_; }
    const std::vector<SeeThroughDraw>& SeeThrough() const { return seeThrough_; }

private:
    struct OpaqueKey {
        int queue;
        const engine::Mesh* mesh;
        const engine::SkinnedMeshRenderer* deformedBy;
        bool mirrored;
        std::uint32_t index;
    };
    struct SeeThroughKey {
        int queue;
        int order;
        float depth;
        std::uint32_t index;
    };

    struct Bounds {
        std::weak_ptr<const engine::Mesh> mesh;
        std::uint64_t version = 0;
        engine::Mesh::Bounds box;
    };

    /// Mesh and skinned mesh renderers, each to the opaque list or the see-through one.
    void GatherMeshes(const engine::RenderRegistry& registry, const SceneView& view);
    void SortOpaque();
    /// Lines, trails, particles and sprites, after the see-through meshes; then sorts them all.
    void GatherSeeThrough(const engine::RenderRegistry& registry, const SceneView& view);
    void AddSeeThrough(SeeThroughDraw draw, int queue, int order, float depth);
    /// False for a mesh wholly outside the view (counted); a deformed one is always drawn, as
    /// its shapes may carry it past its modelled bounds.
    bool Shows(const MeshDraw& draw, const SceneView& view);
    /// The points' box grown by `reach` every way, against the view (counted when outside).
    bool Shows(engine::Vector3 min, engine::Vector3 max, float reach, const SceneView& view);
    /// The mesh's modelled bounds, worked out once a version.
    const engine::Mesh::Bounds& BoundsOf(const std::shared_ptr<const engine::Mesh>& mesh);

    // Kept between frames so that gathering thousands of renderers allocates nothing.
    std::vector<MeshDraw> gatheredOpaque_;
    std::vector<OpaqueKey> opaqueKeys_;
    std::vector<MeshDraw> opaque_;
    std::vector<SeeThroughDraw> gatheredSeeThrough_;
    std::vector<SeeThroughKey> seeThroughKeys_;
    std::vector<SeeThroughDraw> seeThrough_;
    std::unordered_map<const engine::Mesh*, Bounds> bounds_;
    std::size_t gathers_ = 0;
    std::size_t outsideView_ = 0;
};

} // namespace app

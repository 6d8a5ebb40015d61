/*
 * Turns the live renderers of a registry into two ordered draw lists, opaque meshes and
 * see-through things, leaving out meshes, lines and trails the view cannot show. Gather empties
 * the working lists, then GatherMeshes sends each mesh to one of them; SortOpaque orders the
 * first, and GatherSeeThrough adds lines, trails, particles and sprites before ordering the
 * second. Both sorts work on small keys with an index into the gathered list, and the draws are
 * moved into place afterwards. Measured mesh bounds are kept from one Gather to the next.
 */
#include "app/render/SceneDrawList.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace app {

namespace {

using engine::Color;
using engine::Material;
using engine::Matrix4x4;
using engine::Vector3;

// A material with both of these colours marks the background, and a mesh renderer that has one is
// kept out of the draw lists.
constexpr const char* TopColour = "_TopColor";
constexpr const char* BottomColour = "_BottomColor";

Color MaterialColour(const std::shared_ptr<Material>& material) {
    return material ? material->Colour() : Color::White();
}

// Without a material, the queue is the default of the list the draw goes to.
int QueueOf(const std::shared_ptr<Material>& material, int fallback) {
    return material ? material->RenderQueue() : fallback;
}

// Either the flag or a queue from the transparent one upwards is enough; no material counts as
// opaque.
bool IsSeeThrough(const std::shared_ptr<Material>& material) {
    return material &&
           (material->Transparent() || material->RenderQueue() >= Material::TransparentQueue);
}

bool HasTriangles(const std::shared_ptr<const engine::Mesh>& mesh) {
    return mesh && mesh->TriangleCount() > 0;
}

// The sign of the determinant of the matrix's 3×3 part tells whether it flips handedness, and with
// it the triangles' winding. A scale of (-1, 1, 1) gives a = (-1, 0, 0) and b × c = (1, 0, 0), so
// the dot is -1 and the result true. Two negative axes cancel out, and a flattened axis gives 0,
// which counts as not mirrored.
bool IsMirroring(const Matrix4x4& model) {
    const float* m = model.m;
    const Vector3 a{m[0], m[1], m[2]};
    const Vector3 b{m[4], m[5], m[6]};
    const Vector3 c{m[8], m[9], m[10]};
    return Vector3::Dot(a, Vector3::Cross(b, c)) < 0.0f;
}

// Leaves deformedBy alone; the pass over skinned renderers sets it before Shows reads it.
SceneDrawList::MeshDraw Place(const engine::Renderer& renderer,
                              const std::shared_ptr<const engine::Mesh>& mesh, int queue) {
    SceneDrawList::MeshDraw draw;
    draw.mesh = mesh;
    draw.model = renderer.GetTransform().LocalToWorld();
    draw.colour = MaterialColour(renderer.GetMaterial());
    draw.queue = queue;
    draw.mirrored = IsMirroring(draw.model);
    return draw;
}

/// The renderer itself when its shapes move the mesh; nullptr when every weight is 0.
engine::SkinnedMeshRenderer* Deformer(engine::SkinnedMeshRenderer& renderer) {
    const std::vector<float> weights = renderer.Weights();
    const bool deformed =
        std::any_of(weights.begin(), weights.end(), [](float w) { return w != 0.0f; });
    return deformed ? &renderer : nullptr;
}

} // namespace

bool SceneDrawList::IsGradient(const Material& material) {
    return material.HasColour(TopColour) && material.HasColour(BottomColour);
}

// The first match in the registry's order wins. The raw pointer holds no share of the material, so
// it is good only while something else, such as that renderer, keeps it.
const Material* SceneDrawList::FindBackground(const engine::RenderRegistry& registry) {
    for (const engine::MeshRenderer* renderer : registry.All<engine::MeshRenderer>())
        if (const auto& material = renderer->GetMaterial(); material && IsGradient(*material))
            return material.get();
    return nullptr;
}

void SceneDrawList::Gather(const engine::RenderRegistry& registry, const SceneView& view) {
    outsideView_ = 0;
    // Now and then the bounds of meshes that are gone are let go.
    if (++gathers_ % 600 == 0)
        std::erase_if(bounds_, [](const auto& entry) { return entry.second.mesh.expired(); });
    gatheredOpaque_.clear();
    gatheredSeeThrough_.clear();
    seeThroughKeys_.clear();
    // The order matters: GatherMeshes already puts see-through meshes into the list that
    // GatherSeeThrough completes and sorts, and SortOpaque needs the opaque list to be full.
    GatherMeshes(registry, view);
    SortOpaque();
    GatherSeeThrough(registry, view);
}

const engine::Mesh::Bounds&
SceneDrawList::BoundsOf(const std::shared_ptr<const engine::Mesh>& mesh) {
    // A mesh not seen before gets a blank entry here. Its empty weak pointer has a different owner
    // from the live mesh, so the test below measures it.
    Bounds& entry = bounds_[mesh.get()];
    // A new mesh at a freed one's address, or the same mesh changed, is measured again. The
    // entry's weak pointer keeps its mesh's count block, so another mesh never shares it.
    const bool other = entry.mesh.owner_before(mesh) || mesh.owner_before(entry.mesh);
    if (other || entry.version != mesh->Version()) {
        entry.mesh = mesh;
        entry.version = mesh->Version();
        entry.box = mesh->GetBounds();
    }
    return entry.box;
}

bool SceneDrawList::Shows(const MeshDraw& draw, const SceneView& view) {
    // The kept bounds are those of the mesh at rest, and its shapes may push corners beyond them,
    // so a deformed mesh is drawn without a test.
    if (draw.deformedBy)
        return true;
    const engine::Mesh::Bounds& box = BoundsOf(draw.mesh);
    if (view.MayShow(draw.model, box.min, box.max))
        return true;
    ++outsideView_;
    return false;
}

// For boxes around bare points in world space, which are grown by `reach` on all sides to cover
// the drawn width. The mesh version passes a model matrix instead.
bool SceneDrawList::Shows(Vector3 min, Vector3 max, float reach, const SceneView& view) {
    const Vector3 grow{reach, reach, reach};
    if (view.MayShow(min - grow, max + grow))
        return true;
    ++outsideView_;
    return false;
}

void SceneDrawList::AddSeeThrough(SeeThroughDraw draw, int queue, int order, float depth) {
    // The key takes the list's size before the draw is added, which is the index the draw is about
    // to get; pushing the draw first would put the key one too far.
    seeThroughKeys_.push_back(
        {queue, order, depth, static_cast<std::uint32_t>(gatheredSeeThrough_.size())});
    gatheredSeeThrough_.push_back(std::move(draw));
}

void SceneDrawList::GatherMeshes(const engine::RenderRegistry& registry, const SceneView& view) {
    // One look at each renderer sends it to the opaque list or the see-through one.
    constexpr int transparent = Material::TransparentQueue;
    for (engine::MeshRenderer* renderer : registry.All<engine::MeshRenderer>()) {
        const auto& material = renderer->GetMaterial();
        // The triangle check also rules out a null mesh, which Shows would go on to dereference
        // for its bounds.
        if ((material && IsGradient(*material)) || !HasTriangles(renderer->GetMesh()))
            continue;
        if (!IsSeeThrough(material)) {
            MeshDraw draw =
                Place(*renderer, renderer->GetMesh(), QueueOf(material, Material::OpaqueQueue));
            if (Shows(draw, view))
                gatheredOpaque_.push_back(std::move(draw));
            continue;
        }
        const int queue = QueueOf(material, transparent);
        MeshDraw draw = Place(*renderer, renderer->GetMesh(), queue);
        if (Shows(draw, view))
            AddSeeThrough(std::move(draw), queue, 0,
                          view.DepthOf(renderer->GetTransform().Position()));
    }
    for (engine::SkinnedMeshRenderer* renderer : registry.All<engine::SkinnedMeshRenderer>()) {
        const auto& material = renderer->GetMaterial();
        // Only plain mesh renderers are searched for the background, so a gradient material does
        // not keep a renderer out here.
        if (!HasTriangles(renderer->GetMesh()))
            continue;
        const bool seeThrough = IsSeeThrough(material);
        const int queue = QueueOf(material, seeThrough ? transparent : Material::OpaqueQueue);
        MeshDraw draw = Place(*renderer, renderer->GetMesh(), queue);
        // Must be set before Shows, which skips the bounds test for a deformed mesh. With all
        // weights at 0 it is null, and the mesh is tested and sorted like a plain one.
        draw.deformedBy = Deformer(*renderer);
        if (!Shows(draw, view))
            continue;
        if (seeThrough)
            AddSeeThrough(std::move(draw), queue, 0,
                          view.DepthOf(renderer->GetTransform().Position()));
        else
            gatheredOpaque_.push_back(std::move(draw));
    }
}

// Puts draws with the same queue, mesh, deformer and mirroring next to each other. Depth plays no
// part, and full ties keep the order they were gathered in.
void SceneDrawList::SortOpaque() {
    opaqueKeys_.clear();
    for (std::size_t i = 0; i < gatheredOpaque_.size(); ++i) {
        const MeshDraw& draw = gatheredOpaque_[i];
        opaqueKeys_.push_back({draw.queue, draw.mesh.get(), draw.deformedBy, draw.mirrored,
                               static_cast<std::uint32_t>(i)});
    }
    std::stable_sort(
        opaqueKeys_.begin(), opaqueKeys_.end(), [](const OpaqueKey& a, const OpaqueKey& b) {
            if (a.queue != b.queue)
                return a.queue < b.queue;
            // Comparing unrelated pointers with a bare < has no specified result; std::less gives
            // the total order the sort needs. The order follows addresses, so it can differ
            // between runs.
            if (a.mesh != b.mesh)
                return std::less<const engine::Mesh*>()(a.mesh, b.mesh);
            if (a.deformedBy != b.deformedBy)
                return std::less<const engine::SkinnedMeshRenderer*>()(a.deformedBy, b.deformedBy);
            return a.mirrored < b.mirrored;
        });
    opaque_.clear();
    // Each index occurs in one key, so moving takes each draw once. The emptied ones stay behind
    // until the next Gather clears them.
    for (const OpaqueKey& key : opaqueKeys_)
        opaque_.push_back(std::move(gatheredOpaque_[key.index]));
}

void SceneDrawList::GatherSeeThrough(const engine::RenderRegistry& registry,
                                     const SceneView& view) {
    auto depthOf = [&](const engine::Component& renderer) {
        return view.DepthOf(renderer.GetTransform().Position());
    };
    constexpr int transparent = Material::TransparentQueue;
    for (const engine::LineRenderer* line : registry.All<engine::LineRenderer>()) {
        const std::vector<Vector3> points = line->WorldPositions();
        // Both front() and the division by the count below need at least one point.
        if (points.empty())
            continue;
        // A line is as far away as the middle of its points.
        Vector3 centre = Vector3::Zero();
        Vector3 min = points.front();
        Vector3 max = points.front();
        for (const Vector3& point : points) {
            centre += point;
            min = Vector3::Min(min, point);
            max = Vector3::Max(max, point);
        }
        centre /= static_cast<float>(points.size());
        // A band reaches half its width from its points, a dot's square to its corners.
        const float reach = std::fabs(line->Width()) * (line->Dotted() ? 0.7072f : 0.5f);
        // For a width of 0.2 the reach is 0.1 for a band and about 0.1414 for dots, half the
        // diagonal of a square with that side.
        if (Shows(min, max, reach, view))
            AddSeeThrough(line, QueueOf(line->GetMaterial(), transparent), 0, view.DepthOf(centre));
    }
    for (const engine::TrailRenderer* trail : registry.All<engine::TrailRenderer>()) {
        const auto& points = trail->Points();
        if (points.empty())
            continue;
        // The band may reach on to the object itself.
        Vector3 min = trail->GetTransform().Position();
        Vector3 max = min;
        for (const engine::TrailRenderer::Point& point : points) {
            min = Vector3::Min(min, point.position);
            max = Vector3::Max(max, point.position);
        }
        // The box covers the whole trail, but the depth is taken at the object, so a long trail
        // sorts by its head.
        if (Shows(min, max, std::fabs(trail->Width()) * 0.5f, view))
            AddSeeThrough(trail, QueueOf(trail->GetMaterial(), transparent), 0, depthOf(*trail));
    }
    // Particle systems and sprites do not go through Shows: they are listed wherever they are and
    // do not add to outsideView_.
    for (const engine::ParticleSystem* system : registry.All<engine::ParticleSystem>())
        if (system->ParticleCount() > 0)
            AddSeeThrough(system, QueueOf(system->GetMaterial(), transparent), 0, depthOf(*system));
    for (const engine::SpriteRenderer* sprite : registry.All<engine::SpriteRenderer>())
        if (sprite->GetSprite() && sprite->GetSprite()->GetTexture())
            AddSeeThrough(sprite, QueueOf(sprite->GetMaterial(), transparent),
                          sprite->SortingOrder(), depthOf(*sprite));

    std::stable_sort(seeThroughKeys_.begin(), seeThroughKeys_.end(),
                     [](const SeeThroughKey& a, const SeeThroughKey& b) {
                         if (a.queue != b.queue)
                             return a.queue < b.queue;
                         // Sprites bring their own sorting order and the rest use 0, so within a
                         // queue a sprite of order 1 comes after meshes and lines however far away
                         // it is.
                         if (a.order != b.order)
                             return a.order < b.order;
                         // Larger depths go first, so nearer things blend over farther ones: of
                         // depths 2 and 5, the one at 5 is drawn first.
                         return a.depth > b.depth;
                     });
    seeThrough_.clear();
    for (const SeeThroughKey& key : seeThroughKeys_)
        seeThrough_.push_back(std::move(gatheredSeeThrough_[key.index]));
}

} // namespace app

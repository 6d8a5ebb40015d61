#pragma once

#include "app/render/Gl.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>

namespace app {

/// The GL copies of meshes: a vertex array per mesh with interleaved positions and normals
/// (attributes 0 and 1) and its triangle indices. Uploaded when first drawn and again when
/// the mesh's version changes; a copy goes once its mesh is freed. Lives on one GL context.
/// A faceted copy (every triangle's corners carry one normal, as the low-poly builders make
/// them) can be lit once a corner instead of once a pixel with the same result, and its faces
/// share their corners' vertices.
class MeshCache {
public:
    struct Uploaded {
        GLuint vertexArray = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        GLsizei indexCount = 0;
        GLsizei vertexCount = 0;
        /// Drawn by the program that lights each triangle from its provoking corner.
        bool faceted = false;
    };

    /// The corner of a triangle whose values its flat outputs take when a faceted copy is
    /// drawn: the last, as GL has it unless told otherwise (and OpenGL ES always). With the
    /// first the corners would share better, but the software driver then sets up clockwise
    /// triangles from their corners in another order, and depths round differently.
    static constexpr int ProvokingCorner = 2;

    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    /// The mesh as it is now; nullptr for no mesh or one without triangles. Transient.
    const Uploaded* Get(const std::shared_ptr<const engine::Mesh>& mesh);
    /// Frees the copies of meshes that no longer exist; call once a frame.
    void DropFreed();
    std::size_t Count() const { return entries_.size(); }

    /// Makes a vertex array for positions and normals, the arrays' layout every mesh draw uses.
    static Uploaded Create();
    /// Puts positions, normals and indices into an uploaded mesh (`dynamic` for every-frame
    /// changes); a faceted one goes up with its corners shared (see SharedCorners).
    static void Fill(Uploaded& target, std::span<const engine::Vector3> positions,
                     std::span<const engine::Vector3> normals,
                     std::span<const std::uint32_t> indices, bool dynamic);
    static void Destroy(Uploaded& uploaded);
    /// True when the three corners of every triangle carry the same normal (missing normals
    /// count as up, as Fill uploads them); false without triangles.
    static bool IsFaceted(std::span<const engine::Vector3> normals,
                          std::span<const std::uint32_t> indices);

private:
    static void Upload(Uploaded& target, std::span<const engine::Vector3> positions,
                       std::span<const engine::Vector3> normals,
                       std::span<const std::uint32_t> indices, bool dynamic);

    struct Entry {
        std::weak_ptr<const engine::Mesh> mesh;
        Uploaded uploaded;
        std::uint64_t version = 0;
        bool filled = false;
    };

    std::map<const engine::Mesh*, Entry> entries_;
};

} // namespace app

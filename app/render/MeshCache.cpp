/*
 * Keeps one GL copy per mesh, keyed by the mesh's address and checked through a weak pointer. Get
 * makes the buffers on first use and refills them when the mesh's version differs; Fill chooses
 * between the given corners and shared ones, and Upload interleaves the data and hands it to GL.
 * DropFreed and the destructor give the GL objects back, so both need the context current.
 */
#include "app/render/MeshCache.h"

#include "app/render/SharedCorners.h"

#include <vector>

namespace app {

// Uploaded has no destructor of its own, so the GL names of the remaining entries must be deleted
// here.
MeshCache::~MeshCache() {
    for (auto& [key, entry] : entries_)
        Destroy(entry.uploaded);
}

MeshCache::Uploaded MeshCache::Create() {
    Uploaded uploaded;
    glGenVertexArrays(1, &uploaded.vertexArray);
    glGenBuffers(1, &uploaded.vertexBuffer);
    glGenBuffers(1, &uploaded.indexBuffer);
    glBindVertexArray(uploaded.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, uploaded.vertexBuffer);
    // Six floats a vertex, 24 bytes: the position starts at byte 0 and the normal at byte 12.
    constexpr GLsizei stride = 6 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    // The index buffer binding belongs to the vertex array's state, so it is made while the array
    // is bound. Upload relies on it and binds only the array before filling the indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uploaded.indexBuffer);
    glBindVertexArray(0);
    return uploaded;
}

void MeshCache::Fill(Uploaded& target, std::span<const engine::Vector3> positions,
                     std::span<const engine::Vector3> normals,
                     std::span<const std::uint32_t> indices, bool dynamic) {
    const bool faceted = IsFaceted(normals, indices);
    if (faceted) {
        // Lit once a corner from the provoking one: corners shared by faces are shaded once.
        const SharedCorners shared =
            SharedCorners::Of(positions, normals, indices, ProvokingCorner);
        Upload(target, shared.positions, shared.normals, shared.indices, dynamic);
    } else {
        Upload(target, positions, normals, indices, dynamic);
    }
    target.faceted = faceted;
}

void MeshCache::Upload(Uploaded& target, std::span<const engine::Vector3> positions,
                       std::span<const engine::Vector3> normals,
                       std::span<const std::uint32_t> indices, bool dynamic) {
    std::vector<float> interleaved;
    interleaved.reserve(positions.size() * 6);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // A short normal list is filled up with up vectors, so the stride holds; IsFaceted must
        // assume the same.
        const engine::Vector3 normal = i < normals.size() ? normals[i] : engine::Vector3::Up();
        interleaved.insert(interleaved.end(), {positions[i].x, positions[i].y, positions[i].z,
                                               normal.x, normal.y, normal.z});
    }
    const GLenum usage = dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    glBindVertexArray(target.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, target.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 usage);
    glBindVertexArray(0);
    target.indexCount = static_cast<GLsizei>(indices.size());
    target.vertexCount = static_cast<GLsizei>(positions.size());
}

bool MeshCache::IsFaceted(std::span<const engine::Vector3> normals,
                          std::span<const std::uint32_t> indices) {
    if (indices.size() < 3)
        return false;
    auto normal = [&](std::uint32_t index) {
        return index < normals.size() ? normals[index] : engine::Vector3::Up();
    };
    // A trailing partial triangle is ignored: with 7 indices, i takes 0 and 3, and index 6 is not
    // looked at.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const engine::Vector3 first = normal(indices[i]);
        if (normal(indices[i + 1]) != first || normal(indices[i + 2]) != first)
            return false;
    }
    return true;
}

void MeshCache::Destroy(Uploaded& uploaded) {
    glDeleteVertexArrays(1, &uploaded.vertexArray);
    glDeleteBuffers(1, &uploaded.vertexBuffer);
    glDeleteBuffers(1, &uploaded.indexBuffer);
    // GL ignores deletes of name 0, so destroying a zeroed copy again does nothing.
    uploaded = {};
}

const MeshCache::Uploaded* MeshCache::Get(const std::shared_ptr<const engine::Mesh>& mesh) {
    if (!mesh || mesh->TriangleCount() == 0)
        return nullptr;
    auto found = entries_.find(mesh.get());
    // A new mesh at the address of a freed one must not reuse the old copy.
    if (found != entries_.end() && found->second.mesh.expired()) {
        Destroy(found->second.uploaded);
        entries_.erase(found);
        found = entries_.end();
    }
    if (found == entries_.end()) {
        Entry entry;
        entry.mesh = mesh;
        entry.uploaded = Create();
        // The entry is copied into the map, which works because Uploaded is plain GL names that
        // nothing deletes when the local goes.
        found = entries_.emplace(mesh.get(), entry).first;
    }
    Entry& entry = found->second;
    // The flag is needed besides the version: a new entry's version is 0, which a mesh's own
    // version could equal before anything was uploaded.
    if (!entry.filled || entry.version != mesh->Version()) {
        Fill(entry.uploaded, mesh->Positions(), mesh->Normals(), mesh->Indices(), false);
        entry.version = mesh->Version();
        entry.filled = true;
    }
    // Points into the map, so it holds until this entry is erased; adding other meshes does not
    // move it.
    return &entry.uploaded;
}

void MeshCache::DropFreed() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.mesh.expired()) {
            Destroy(it->second.uploaded);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace app

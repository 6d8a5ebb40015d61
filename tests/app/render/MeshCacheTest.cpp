/*
 * Decides whether a mesh can be lit once a triangle, first on hand-made normals and indices and
 * then on the solids the engine builds. IsFaceted takes the two arrays directly, so the first test
 * needs no mesh, while the second passes in a mesh's own arrays. The tests share no state.
 */
#include "app/render/MeshCache.h"

#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace app {
namespace {

using engine::Vector3;

// Only a mesh whose every triangle has one normal may be lit once a corner: lighting a
// rounded mesh that way would flatten its shading.
TEST(MeshCacheTest, FacetedOnlyWhenEveryTriangleCarriesOneNormal) {
    const Vector3 up = Vector3::Up();
    const Vector3 right = Vector3::Right();
    const Vector3 slanted = (Vector3::Up() + Vector3::Right()).Normalized();
    // An index past the end of the normals stands for up. With {up} and corners 0, 1, 2 the
    // triangle is up three times and passes, while {right} gives right, up, up and fails. An empty
    // index list is not faceted.
    const struct {
        std::string name;
        std::vector<Vector3> normals;
        std::vector<std::uint32_t> indices;
        bool faceted;
    } cases[] = {
        {"one flat triangle", {up, up, up}, {0, 1, 2}, true},
        {"two faces apart", {up, up, up, right, right, right}, {0, 1, 2, 3, 4, 5}, true},
        {"a rounded corner", {up, up, slanted}, {0, 1, 2}, false},
        {"flat first, rounded last", {up, up, up, right, up}, {0, 1, 2, 2, 3, 4}, false},
        {"a shared corner with one normal", {up, up, up, up}, {0, 1, 2, 2, 1, 3}, true},
        {"missing normals count as up", {up}, {0, 1, 2}, true},
        {"missing normals beside another", {right}, {0, 1, 2}, false},
        {"no triangles", {up, up}, {}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MeshCache::IsFaceted(c.normals, c.indices), c.faceted) << c.name;
}

TEST(MeshCacheTest, TheBuiltSolidsAreFaceted) {
    const std::shared_ptr<engine::Mesh> meshes[] = {
        engine::Mesh::Box({1, 2, 3}),          engine::Mesh::Sphere(0.5f, 8),
        engine::Mesh::Capsule(0.25f, 1.0f, 8), engine::Mesh::Cylinder(0.5f, 1.0f, 6),
        engine::Mesh::Cone(0.5f, 1.0f, 6),     engine::Mesh::Plane({2, 2}),
    };
    for (const auto& mesh : meshes)
        EXPECT_TRUE(MeshCache::IsFaceted(mesh->Normals(), mesh->Indices())) << mesh->Name();
}

} // namespace
} // namespace app

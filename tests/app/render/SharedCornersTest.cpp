#include "app/render/SharedCorners.h"

#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace app {
namespace {

using engine::Vector3;

bool SameBits(Vector3 a, Vector3 b) {
    return std::memcmp(&a, &b, sizeof(Vector3)) == 0;
}

// Whatever is shared, each triangle must keep its corners where and in the order they were
// (the same pixels at the same depths, facing the same way) and be lit from the provoking
// corner with its own normal; and the rounded solids must need far fewer vertices, which is
// what the sharing is for.
TEST(SharedCornersTest, TheBuiltSolidsKeepEveryTriangleAndShareTheirCorners) {
    const std::shared_ptr<engine::Mesh> meshes[] = {
        engine::Mesh::Box({1, 2, 3}),          engine::Mesh::Sphere(0.5f, 8),
        engine::Mesh::Capsule(0.25f, 1.0f, 8), engine::Mesh::Cylinder(0.5f, 1.0f, 6),
        engine::Mesh::Cone(0.5f, 1.0f, 6),     engine::Mesh::Plane({2, 2}),
    };
    for (const auto& mesh : meshes)
        for (int provoking : {0, 2}) {
            SCOPED_TRACE(mesh->Name() + ", provoking corner " + std::to_string(provoking));
            const SharedCorners shared =
                SharedCorners::Of(mesh->Positions(), mesh->Normals(), mesh->Indices(), provoking);
            ASSERT_EQ(shared.indices.size(), mesh->Indices().size());
            ASSERT_EQ(shared.normals.size(), shared.positions.size());
            for (std::size_t i = 0; i < shared.indices.size(); ++i) {
                ASSERT_LT(shared.indices[i], shared.positions.size());
                const std::uint32_t before = mesh->Indices()[i];
                ASSERT_TRUE(
                    SameBits(shared.positions[shared.indices[i]], mesh->Positions()[before]))
                    << "corner " << i;
                if (i % 3 == static_cast<std::size_t>(provoking)) {
                    ASSERT_TRUE(
                        SameBits(shared.normals[shared.indices[i]], mesh->Normals()[before]))
                        << "light of triangle " << i / 3;
                }
            }
            EXPECT_LE(shared.positions.size(), mesh->VertexCount());
            const bool rounded = mesh->Name() == "Sphere" || mesh->Name() == "Capsule";
            if (rounded) {
                EXPECT_LT(shared.positions.size() * 2, mesh->VertexCount());
            }
        }
}

// Two faces may share a vertex where neither is lit from it; where both are lit from one point
// with different normals, each needs a vertex of its own there.
TEST(SharedCornersTest, SplitsACornerOnlyWhereFacesOfDifferentNormalsAreLitFromIt) {
    const Vector3 up = Vector3::Up();
    const Vector3 right = Vector3::Right();
    const Vector3 origin{0, 0, 0};
    const Vector3 negativeZero{-0.0f, 0, 0};
    const Vector3 x{1, 0, 0};
    const Vector3 z{0, 0, 1};
    const Vector3 y{0, 1, 0};
    const struct {
        std::string name;
        std::vector<Vector3> positions;
        std::vector<Vector3> normals;
        std::vector<std::uint32_t> indices;
        std::size_t vertices;
    } cases[] = {
        {"two faces of one normal lit from one point",
         {origin, x, z, origin, z, y},
         {up, up, up, up, up, up},
         {0, 1, 2, 3, 4, 5},
         4},
        {"two normals lit from one point",
         {origin, x, z, origin, z, y},
         {up, up, up, right, right, right},
         {0, 1, 2, 3, 4, 5},
         5},
        {"two normals meeting where neither is lit",
         {x, origin, z, y, origin, z},
         {up, up, up, right, right, right},
         {0, 1, 2, 3, 4, 5},
         4},
        {"a point passed through, then lit from with two normals",
         {x, origin, z, origin, z, y, origin, y, x},
         {up, up, up, up, up, up, right, right, right},
         {0, 1, 2, 3, 4, 5, 6, 7, 8},
         5},
        {"zero and minus zero are different points",
         {origin, x, z, negativeZero, z, y},
         {up, up, up, up, up, up},
         {0, 1, 2, 3, 4, 5},
         5},
        {"missing normals count as up", {origin, x, z, origin, z, y}, {up}, {0, 1, 2, 3, 4, 5}, 4},
    };
    for (const auto& c : cases) {
        const SharedCorners shared = SharedCorners::Of(c.positions, c.normals, c.indices, 0);
        EXPECT_EQ(shared.positions.size(), c.vertices) << c.name;
        ASSERT_EQ(shared.indices.size(), c.indices.size()) << c.name;
        for (std::size_t first = 0; first < c.indices.size(); first += 3) {
            const Vector3 wanted =
                c.indices[first] < c.normals.size() ? c.normals[c.indices[first]] : up;
            EXPECT_TRUE(SameBits(shared.normals[shared.indices[first]], wanted))
                << c.name << ", triangle " << first / 3;
        }
    }
}

} // namespace
} // namespace app

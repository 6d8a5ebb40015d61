/*
 * Checks the mesh builders and the rules a mesh enforces on the geometry and blend shapes given to
 * it. A parameterised suite runs the same four geometric tests over a table of built shapes: valid
 * indices, outward flat normals, matching edges and expected bounds. Plain tests after it cover
 * exact counts, refused input and blending. Refusals are checked from two sides, by the message in
 * the log and by the mesh being empty or unchanged.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace engine {
namespace {

constexpr float Tolerance = 1e-4f;

// One built shape and what to expect of it. The builder is stored as a function so that the mesh
// is made inside the running test, where a log capture can see its messages. A shape with closed
// set to false, such as the plane, skips the checks that need an inside.
struct BuilderCase {
    std::string name;
    std::function<std::shared_ptr<Mesh>()> build;
    Vector3 boundsMin;
    Vector3 boundsMax;
    bool closed;
};

// GoogleTest finds this by argument lookup, so it must stay in the same namespace as the type.
// Without it a failure would print the raw bytes of the case.
void PrintTo(const BuilderCase& c, std::ostream* out) {
    *out << c.name;
}

class MeshBuilderTest : public ::testing::TestWithParam<BuilderCase> {};

TEST_P(MeshBuilderTest, GeometryIsConsistent) {
    LogCapture log;
    const std::shared_ptr<Mesh> mesh = GetParam().build();
    EXPECT_FALSE(log.HasErrors());
    ASSERT_GT(mesh->TriangleCount(), 0u);
    EXPECT_EQ(mesh->Normals().size(), mesh->VertexCount());
    EXPECT_EQ(mesh->Indices().size() % 3, 0u);
    // This stops at the first bad index, since the other tests use the indices to read the
    // positions without checking them again.
    for (std::uint32_t index : mesh->Indices())
        ASSERT_LT(index, mesh->VertexCount());
}

TEST_P(MeshBuilderTest, FlatUnitNormalsAgreeWithTheWindingAndPointOut) {
    const std::shared_ptr<Mesh> mesh = GetParam().build();
    const auto& p = mesh->Positions();
    const auto& n = mesh->Normals();
    const auto& index = mesh->Indices();
    for (std::size_t t = 0; t < mesh->TriangleCount(); ++t) {
        const std::uint32_t a = index[3 * t], b = index[3 * t + 1], c = index[3 * t + 2];
        // The order of the corners decides the sign. For (0, 0, 0), (0, 0, 1), (1, 0, 0) the
        // product is z cross x, which is +y, so that triangle faces up.
        const Vector3 face = Vector3::Cross(p[b] - p[a], p[c] - p[a]);
        // A triangle without area has no direction to normalise, so the test ends here instead of
        // comparing normals with a meaningless one.
        ASSERT_GT(face.Magnitude(), 0.0f) << "triangle " << t << " has no area";
        const Vector3 unit = face.Normalized();
        // The three corners must carry the face's own normal, so corners where differently facing
        // triangles meet cannot be shared between them.
        for (std::uint32_t corner : {a, b, c}) {
            EXPECT_NEAR(n[corner].Magnitude(), 1.0f, Tolerance);
            EXPECT_TRUE(Vector3::ApproxEqual(n[corner], unit, Tolerance))
                << "triangle " << t << ": normal " << n[corner] << ", winding " << unit;
        }
        // Every solid here is convex around the origin, so out means away from it.
        const Vector3 centre = (p[a] + p[b] + p[c]) / 3.0f;
        // The plane lies at y = 0 with its normal along y, so this dot product would be 0 and the
        // check would fail for it.
        if (GetParam().closed) {
            EXPECT_GT(Vector3::Dot(unit, centre), 0.0f) << "triangle " << t << " faces inwards";
        }
    }
}

TEST_P(MeshBuilderTest, WindingIsConsistentAndSolidsAreClosed) {
    // Neighbouring triangles walk their shared edge in opposite directions; in a closed solid
    // every edge has a neighbour across it.
    const std::shared_ptr<Mesh> mesh = GetParam().build();
    // Flat shading repeats a position under several indices, so neighbours must be matched by
    // place and not by index. Rounding to steps of 0.0001 lets corners that differ by a float
    // error meet: 0.5 and 0.500001 both become 5000.
    auto key = [](Vector3 v) {
        return std::make_tuple(std::lround(v.x * 1e4f), std::lround(v.y * 1e4f),
                               std::lround(v.z * 1e4f));
    };
    using Point = decltype(key(Vector3{}));
    // Counts directed edges: a to b and b to a are separate keys. Two neighbours that wind the
    // same way add one each to both keys of their shared edge, while a flipped neighbour makes one
    // key reach 2.
    std::map<std::pair<Point, Point>, int> edges;
    const auto& p = mesh->Positions();
    const auto& index = mesh->Indices();
    for (std::size_t i = 0; i < index.size(); i += 3)
        for (int e = 0; e < 3; ++e)
            ++edges[{key(p[index[i + e]]), key(p[index[i + (e + 1) % 3]])}];
    for (const auto& [edge, count] : edges) {
        ASSERT_EQ(count, 1) << "an edge is walked the same way twice";
        if (GetParam().closed) {
            // The reversed edge belongs to the triangle on the other side. If it is absent, the
            // surface has a hole there.
            ASSERT_TRUE(edges.count({edge.second, edge.first})) << "an edge is open";
        }
    }
}

TEST_P(MeshBuilderTest, BoundsFitTheSize) {
    const Mesh::Bounds bounds = GetParam().build()->GetBounds();
    EXPECT_TRUE(Vector3::ApproxEqual(bounds.min, GetParam().boundsMin, Tolerance)) << bounds.min;
    EXPECT_TRUE(Vector3::ApproxEqual(bounds.max, GetParam().boundsMax, Tolerance)) << bounds.max;
}

INSTANTIATE_TEST_SUITE_P(Builders, MeshBuilderTest,
                         ::testing::Values(BuilderCase{"Box",
                                                       [] {
                                                           return Mesh::Box({2, 4, 6});
                                                       },
                                                       {-1, -2, -3},
                                                       {1, 2, 3},
                                                       true},
                                           BuilderCase{"Sphere",
                                                       [] { return Mesh::Sphere(1.5f, 8); },
                                                       {-1.5f, -1.5f, -1.5f},
                                                       {1.5f, 1.5f, 1.5f},
                                                       true},
                                           BuilderCase{"CoarseSphere",
                                                       [] { return Mesh::Sphere(1, 3); },
                                                       {-0.866025f, -1, -0.5f},
                                                       {0.866025f, 1, 1},
                                                       true},
                                           BuilderCase{"Cylinder",
                                                       [] { return Mesh::Cylinder(0.5f, 2, 8); },
                                                       {-0.5f, -1, -0.5f},
                                                       {0.5f, 1, 0.5f},
                                                       true},
                                           BuilderCase{"Capsule",
                                                       [] { return Mesh::Capsule(0.5f, 3, 8); },
                                                       {-0.5f, -1.5f, -0.5f},
                                                       {0.5f, 1.5f, 0.5f},
                                                       true},
                                           BuilderCase{"CapsuleShorterThanItsWidth",
                                                       [] { return Mesh::Capsule(0.5f, 0.6f, 8); },
                                                       {-0.5f, -0.5f, -0.5f},
                                                       {0.5f, 0.5f, 0.5f},
                                                       true},
                                           BuilderCase{"Cone",
                                                       [] { return Mesh::Cone(1, 3, 4); },
                                                       {-1, -1.5f, -1},
                                                       {1, 1.5f, 1},
                                                       true},
                                           BuilderCase{"Plane",
                                                       [] {
                                                           return Mesh::Plane({4, 2});
                                                       },
                                                       {-2, 0, -1},
                                                       {2, 0, 1},
                                                       false}),
                         [](const auto& info) { return info.param.name; });

TEST(MeshTest, BoxAndPlaneHaveOneQuadPerFace) {
    const auto box = Mesh::Box({1, 1, 1});
    // Six faces with four corners of their own make 24; the eight corners of the box cannot be
    // shared because each face needs its own normal.
    EXPECT_EQ(box->VertexCount(), 24u);
    EXPECT_EQ(box->TriangleCount(), 12u);
    const auto plane = Mesh::Plane({1, 1});
    EXPECT_EQ(plane->VertexCount(), 4u);
    EXPECT_EQ(plane->TriangleCount(), 2u);
    for (Vector3 normal : plane->Normals())
        EXPECT_TRUE(Vector3::ApproxEqual(normal, Vector3::Up()));
}

// The faces are flat and cut inside the sphere, so just the corners can be held to the radius.
TEST(MeshTest, SphereCornersLieOnItsRadius) {
    const auto sphere = Mesh::Sphere(2, 10);
    for (Vector3 p : sphere->Positions())
        EXPECT_NEAR(p.Magnitude(), 2.0f, Tolerance);
}

TEST(MeshTest, BadBuilderArgumentsGiveAnEmptyMeshAndAMessage) {
    // Zero, negative and not-a-number sizes are covered, as well as too few segments: 2 for a
    // sphere, where the table above shows that 3 is accepted, and 0 for a cone.
    const std::vector<std::function<std::shared_ptr<Mesh>()>> builds = {
        [] { return Mesh::Box({1, 0, 1}); },     [] { return Mesh::Box({1, -1, 1}); },
        [] { return Mesh::Sphere(1, 2); },       [] { return Mesh::Sphere(0, 8); },
        [] { return Mesh::Cylinder(1, -2, 8); }, [] { return Mesh::Capsule(std::nanf(""), 2, 8); },
        [] { return Mesh::Cone(1, 1, 0); },      [] { return Mesh::Plane({1, 0}); },
    };
    for (std::size_t i = 0; i < builds.size(); ++i) {
        SCOPED_TRACE(i);
        LogCapture log;
        const auto mesh = builds[i]();
        // A bad call still returns a mesh, so callers need not test for null, and the lines below
        // may use it.
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->VertexCount(), 0u);
        EXPECT_EQ(mesh->TriangleCount(), 0u);
        EXPECT_TRUE(log.HasErrors());
    }
}

TEST(MeshTest, InconsistentGeometryIsRefusedAndChangesNothing) {
    // Each case breaks one rule and keeps the rest valid, so a refusal can be put down to that
    // rule. With three positions the highest valid index is 2, which makes 3 the smallest that is
    // too far.
    struct Case {
        const char* what;
        std::vector<Vector3> positions;
        std::vector<Vector3> normals;
        std::vector<std::uint32_t> indices;
    };
    const Vector3 up = Vector3::Up();
    const std::vector<Case> cases = {
        {"a normal short", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {up, up}, {0, 1, 2}},
        {"half a triangle", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {up, up, up}, {0, 1}},
        {"an index too far", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {up, up, up}, {0, 1, 3}},
        {"not a number", {{0, 0, 0}, {std::nanf(""), 0, 0}, {0, 0, 1}}, {up, up, up}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh mesh("panel");
        // The good triangle lists its last two corners in the opposite order to the bad ones.
        // Position 2 is therefore (1, 0, 0) here and (0, 0, 1) in the cases, so a partial
        // overwrite would show even though the count stays 3.
        ASSERT_TRUE(mesh.SetGeometry({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {up, up, up}, {0, 1, 2}));
        const auto version = mesh.Version();
        LogCapture log;
        EXPECT_FALSE(mesh.SetGeometry(c.positions, c.normals, c.indices));
        EXPECT_TRUE(log.Contains("'panel'", LogLevel::Error));
        EXPECT_EQ(mesh.VertexCount(), 3u);
        EXPECT_EQ(mesh.Positions()[2], (Vector3{1, 0, 0}));
        EXPECT_EQ(mesh.Version(), version);
    }
}

TEST(MeshTest, BlendShapesOffsetPositionsByWeight) {
    auto bow = Mesh::Box({1, 1, 1});
    std::vector<Vector3> pull(bow->VertexCount(), Vector3{0, 0, -2});
    const auto version = bow->Version();
    ASSERT_TRUE(bow->AddBlendShape("draw", pull));
    EXPECT_GT(bow->Version(), version);
    EXPECT_EQ(bow->BlendShapeIndex("draw"), 0u);
    EXPECT_FALSE(bow->BlendShapeIndex("loose").has_value());

    // Weights are percentages: 25 of 100 applied to an offset of -2 moves each corner by -0.5
    // along z.
    const float weights[] = {25.0f};
    const auto blended = bow->BlendedPositions(weights);
    ASSERT_EQ(blended.size(), bow->VertexCount());
    for (std::size_t i = 0; i < blended.size(); ++i)
        EXPECT_TRUE(Vector3::ApproxEqual(blended[i], bow->Positions()[i] + Vector3{0, 0, -0.5f}));
    EXPECT_EQ(bow->BlendedPositions({}), bow->Positions()); // no weights: as modelled

    LogCapture log;
    EXPECT_FALSE(bow->AddBlendShape("draw", pull)); // the name is taken
    // The list must hold one offset per vertex, so 23 for the box's 24 is refused. The name is
    // new, which leaves the length as the sole reason.
    pull.pop_back();
    EXPECT_FALSE(bow->AddBlendShape("short", pull)); // one offset short
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_EQ(bow->BlendShapeCount(), 1u);
}

} // namespace
} // namespace engine

/*
 * Checks and stores triangle geometry with its blend shapes, and generates the basic solids. The
 * round solids describe their outline as a profile, which Lathe turns around the y axis; Box and
 * Plane place quads directly. Both ways collect faces in a FaceBuilder, whose Build passes them
 * through SetGeometry like geometry from any other caller. Bad dimensions are logged and give an
 * empty named mesh, not a null pointer. Accepted changes to geometry or blend shapes raise
 * version_.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace engine {

namespace {

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Positive(float value) {
    return value > 0.0f && std::isfinite(value);
}

std::string Describe(std::string_view name) {
    return name.empty() ? std::string("a mesh") : "mesh '" + std::string(name) + "'";
}

/// Collects flat-shaded faces: each face gets vertices of its own with the face's normal.
class FaceBuilder {
public:
    void Triangle(Vector3 a, Vector3 b, Vector3 c) {
        // The corner order decides the normal: seen from the side it points to, a, b, c run
        // counterclockwise. The three corners must not lie on one line, or the cross product has
        // no direction.
        const Vector3 normal = Vector3::Cross(b - a, c - a).Normalized();
        // Taken before the corners are added, so it is the index the first of them will get.
        const auto first = static_cast<std::uint32_t>(positions.size());
        for (Vector3 corner : {a, b, c}) {
            positions.push_back(corner);
            normals.push_back(normal);
        }
        indices.insert(indices.end(), {first, first + 1, first + 2});
    }

    /// A planar quad as triangles (a, b, c) and (a, c, d).
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
        // Only a, b and c are used, so a must differ from b and c, and d must lie in their plane
        // for the normal to fit the second triangle.
        const Vector3 normal = Vector3::Cross(b - a, c - a).Normalized();
        const auto first = static_cast<std::uint32_t>(positions.size());
        for (Vector3 corner : {a, b, c, d}) {
            positions.push_back(corner);
            normals.push_back(normal);
        }
        indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }

    // Moves the collected lists into the mesh, so a builder serves for one mesh only.
    std::shared_ptr<Mesh> Build(std::string name) {
        auto mesh = std::make_shared<Mesh>(std::move(name));
        mesh->SetGeometry(std::move(positions), std::move(normals), std::move(indices));
        return mesh;
    }

    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<std::uint32_t> indices;
};

// One point of a solid's outline: its distance from the y axis and its height.
struct ProfilePoint {
    float radius;
    float y;
};

/// Turns a profile (radius, height), listed from the bottom of the solid to its top, around
/// the y axis in `slices` steps. Angle 0 faces +z and the turn goes towards +x.
std::shared_ptr<Mesh> Lathe(std::string name, const std::vector<ProfilePoint>& profile,
                            int slices) {
    // Worked out once per slice and shared by all profile points, so neighbouring bands meet at
    // identical coordinates.
    std::vector<float> sines(slices);
    std::vector<float> cosines(slices);
    for (int j = 0; j < slices; ++j) {
        const float angle = 2.0f * math::Pi * static_cast<float>(j) / static_cast<float>(slices);
        sines[j] = std::sin(angle);
        cosines[j] = std::cos(angle);
    }
    auto at = [&](const ProfilePoint& p, int j) {
        // Wraps the last slice's j + 1 back to 0, which closes the seam exactly instead of relying
        // on the sine of a full turn.
        j %= slices;
        return Vector3{p.radius * sines[j], p.y, p.radius * cosines[j]};
    };
    FaceBuilder faces;
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        const ProfilePoint& low = profile[i];
        const ProfilePoint& high = profile[i + 1];
        if (low.radius == high.radius && low.y == high.y)
            continue; // a repeated point, as where a capsule's straight part has no length
        // Two points on the axis sweep out no surface.
        if (low.radius == 0.0f && high.radius == 0.0f)
            continue;
        for (int j = 0; j < slices; ++j) {
            // Seen from outside, a and d are the lower corners and b and c the upper ones, with d
            // and c one slice further on. On the axis a and d, or b and c, fall together, so a
            // triangle is used: a quad would add a face without area, and at the lower end its
            // normal would come from a zero edge. The tests against exactly 0 rely on profiles
            // giving their poles a radius of exactly 0.
            const Vector3 a = at(low, j), b = at(high, j), c = at(high, j + 1), d = at(low, j + 1);
            if (low.radius == 0.0f)
                faces.Triangle(a, c, b);
            else if (high.radius == 0.0f)
                faces.Triangle(a, d, b);
            else
                faces.Quad(a, d, c, b);
        }
    }
    return faces.Build(std::move(name));
}

/// Points of a quarter circle of `radius` around height `centre`, from angle `from` to `to`
/// (radians, 0 at the side, pi / 2 at the top), `steps` steps; the ends are exact.
void AddArc(std::vector<ProfilePoint>& profile, float radius, float centre, float from, float to,
            int steps) {
    for (int k = 0; k <= steps; ++k) {
        const float angle =
            k == steps ? to
                       : from + (to - from) * static_cast<float>(k) / static_cast<float>(steps);
        float r = radius * std::cos(angle);
        float y = centre + radius * std::sin(angle);
        // The cosine of a rounded pi / 2 is tiny but not 0, which Lathe would take for a ring
        // instead of a pole.
        if (std::fabs(angle) == 0.5f * math::Pi) {
            r = 0.0f; // the poles sit exactly on the axis
            y = centre + std::copysign(radius, angle);
        } else if (angle == 0.0f) {
            r = radius;
            y = centre;
        }
        profile.push_back({r, y});
    }
}

bool CheckRound(const char* shape, float radius, float height, int segments) {
    std::ostringstream problem;
    if (!Positive(radius))
        problem << "the radius must be above 0, not " << radius;
    else if (!Positive(height))
        problem << "the height must be above 0, not " << height;
    else if (segments < 3)
        problem << "it needs 3 or more segments, not " << segments;
    ENGINE_REQUIRE_OR(
        problem.str().empty(),
        std::string("Mesh::") + shape + ": " + problem.str() + "; the mesh is left empty", false);
    return true;
}

} // namespace

bool Mesh::SetGeometry(std::vector<Vector3> positions, std::vector<Vector3> normals,
                       std::vector<std::uint32_t> indices) {
    // Every check comes before the first assignment, so a refused call leaves the old geometry,
    // blend shapes and version as they were.
    const std::string what = Describe(name_) + ": the geometry is refused: ";
    ENGINE_REQUIRE_OR(normals.size() == positions.size(),
                      what + std::to_string(positions.size()) + " positions but " +
                          std::to_string(normals.size()) + " normals; give one normal per position",
                      false);
    ENGINE_REQUIRE_OR(indices.size() % 3 == 0,
                      what + std::to_string(indices.size()) +
                          " indices do not make whole triangles (three each)",
                      false);
    for (std::size_t i = 0; i < indices.size(); ++i)
        ENGINE_REQUIRE_OR(indices[i] < positions.size(),
                          what + "index " + std::to_string(i) + " names vertex " +
                              std::to_string(indices[i]) + " of " +
                              std::to_string(positions.size()),
                          false);
    for (std::size_t i = 0; i < positions.size(); ++i)
        ENGINE_REQUIRE_OR(Finite(positions[i]) && Finite(normals[i]),
                          what + "vertex " + std::to_string(i) + " is not a finite number", false);
    // Compared before positions_ is replaced. Blend shapes hold one offset per vertex and
    // BlendedPositions indexes them by vertex, so they can outlive new geometry only if the count
    // is the same.
    const bool shapesFit = positions.size() == positions_.size();
    positions_ = std::move(positions);
    normals_ = std::move(normals);
    indices_ = std::move(indices);
    if (!shapesFit)
        blendShapes_.clear();
    ++version_;
    return true;
}

Mesh::Bounds Mesh::GetBounds() const {
    if (positions_.empty())
        return {};
    // Starts from a real vertex, not from zero, so a mesh away from the origin does not get a box
    // stretched to it.
    Bounds bounds{positions_.front(), positions_.front()};
    for (Vector3 p : positions_) {
        bounds.min = Vector3::Min(bounds.min, p);
        bounds.max = Vector3::Max(bounds.max, p);
    }
    return bounds;
}

bool Mesh::AddBlendShape(std::string name, std::vector<Vector3> offsets) {
    const std::string what = Describe(name_) + ": blend shape '" + name + "' is refused: ";
    ENGINE_REQUIRE_OR(offsets.size() == positions_.size(),
                      what + "it has " + std::to_string(offsets.size()) + " offsets for " +
                          std::to_string(positions_.size()) + " vertices",
                      false);
    // Unique names let BlendShapeIndex stop at the first match.
    ENGINE_REQUIRE_OR(!BlendShapeIndex(name), what + "the name is taken", false);
    ENGINE_REQUIRE_OR(
        std::all_of(offsets.begin(), offsets.end(), [](Vector3 v) { return Finite(v); }),
        what + "an offset is not a finite number", false);
    blendShapes_.push_back({std::move(name), std::move(offsets)});
    ++version_;
    return true;
}

std::optional<std::size_t> Mesh::BlendShapeIndex(std::string_view name) const {
    for (std::size_t i = 0; i < blendShapes_.size(); ++i)
        if (blendShapes_[i].name == name)
            return i;
    return std::nullopt;
}

std::vector<Vector3> Mesh::BlendedPositions(std::span<const float> weights) const {
    std::vector<Vector3> result = positions_;
    // Weights match shapes by position: surplus weights are ignored and shapes without one stay at
    // rest.
    const std::size_t count = std::min(weights.size(), blendShapes_.size());
    for (std::size_t s = 0; s < count; ++s) {
        // Weights are percentages and are not clamped: 50 moves a vertex by half its offset, 150
        // overshoots, and a negative weight moves it the other way. The effects of several shapes
        // add up.
        const float amount = weights[s] / 100.0f;
        if (amount == 0.0f)
            continue;
        const auto& offsets = blendShapes_[s].offsets;
        for (std::size_t v = 0; v < result.size(); ++v)
            result[v] += offsets[v] * amount;
    }
    return result;
}

std::shared_ptr<Mesh> Mesh::Box(Vector3 size) {
    if (!Positive(size.x) || !Positive(size.y) || !Positive(size.z)) {
        std::ostringstream text;
        text << "Mesh::Box: every side must be above 0, not " << size << "; the mesh is left empty";
        Log::Error(text.str());
        return std::make_shared<Mesh>("Box");
    }
    const Vector3 half = size * 0.5f;
    // Each face by its normal n and one edge direction u; v = n x u completes it so that
    // Cross(u, v) = n and the corners below wind the right way.
    const Vector3 faces[6][2] = {
        {Vector3::Right(), Vector3::Up()},      {Vector3::Left(), Vector3::Up()},
        {Vector3::Up(), Vector3::Forward()},    {Vector3::Down(), Vector3::Forward()},
        {Vector3::Forward(), Vector3::Right()}, {Vector3::Back(), Vector3::Right()},
    };
    FaceBuilder builder;
    for (const auto& face : faces) {
        const Vector3 n = face[0];
        const Vector3 u = Vector3::Scale(face[1], half);
        // The cross product uses the unit directions and is scaled afterwards, so each edge gets
        // its own half side. For size (2, 4, 6) the right face has u = (0, 2, 0), v = (0, 0, 3)
        // and centre (1, 0, 0), giving corners from (1, -2, -3) to (1, 2, 3).
        const Vector3 v = Vector3::Scale(Vector3::Cross(n, face[1]), half);
        const Vector3 centre = Vector3::Scale(n, half);
        builder.Quad(centre - u - v, centre + u - v, centre + u + v, centre - u + v);
    }
    return builder.Build("Box");
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments) {
    if (!CheckRound("Sphere", radius, radius, segments))
        return std::make_shared<Mesh>("Sphere");
    std::vector<ProfilePoint> profile;
    // With a single band the profile would be just the two poles, which Lathe skips, leaving no
    // faces; 3 segments would give 3 / 2 = 1 without the minimum.
    const int bands = std::max(2, segments / 2);
    AddArc(profile, radius, 0.0f, -0.5f * math::Pi, 0.5f * math::Pi, bands);
    return Lathe("Sphere", profile, segments);
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    if (!CheckRound("Cylinder", radius, height, segments))
        return std::make_shared<Mesh>("Cylinder");
    const float half = height * 0.5f;
    // The outline starts and ends on the axis, so its first and last stretches become the flat end
    // discs and the middle one the wall.
    return Lathe("Cylinder", {{0.0f, -half}, {radius, -half}, {radius, half}, {0.0f, half}},
                 segments);
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments) {
    if (!CheckRound("Capsule", radius, height, segments))
        return std::make_shared<Mesh>("Capsule");
    // The height includes both round ends: radius 0.5 and height 2 give 0.5, so the arcs centre on
    // -0.5 and 0.5 and the tips reach -1 and 1. A height below twice the radius gives 0 and thus a
    // full sphere, taller than asked for.
    const float straight = std::max(0.0f, height * 0.5f - radius);
    const int bands = std::max(1, segments / 4);
    std::vector<ProfilePoint> profile;
    AddArc(profile, radius, -straight, -0.5f * math::Pi, 0.0f, bands);
    // The first arc ends at the side and this one starts there, so the stretch between them forms
    // the straight wall.
    AddArc(profile, radius, straight, 0.0f, 0.5f * math::Pi, bands);
    return Lathe("Capsule", profile, segments);
}

std::shared_ptr<Mesh> Mesh::Cone(float radius, float height, int segments) {
    if (!CheckRound("Cone", radius, height, segments))
        return std::make_shared<Mesh>("Cone");
    const float half = height * 0.5f;
    // The base disc comes from the first two points; the tip is on the axis, so the sides are
    // triangles. The origin lies halfway up, not at the base.
    return Lathe("Cone", {{0.0f, -half}, {radius, -half}, {0.0f, half}}, segments);
}

std::shared_ptr<Mesh> Mesh::Plane(Vector2 size) {
    if (!Positive(size.x) || !Positive(size.y)) {
        std::ostringstream text;
        text << "Mesh::Plane: both sides must be above 0, not " << size
             << "; the mesh is left empty";
        Log::Error(text.str());
        return std::make_shared<Mesh>("Plane");
    }
    const Vector3 u{size.x * 0.5f, 0.0f, 0.0f};
    // Up x Right points along -z, which makes Cross(u, v) point up and the face look upwards;
    // size.y therefore runs along z.
    const Vector3 v = Vector3::Cross(Vector3::Up(), Vector3::Right()) * (size.y * 0.5f);
    FaceBuilder builder;
    builder.Quad(-u - v, u - v, u + v, -u + v);
    return builder.Build("Plane");
}

} // namespace engine

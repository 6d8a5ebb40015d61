#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Triangle geometry shared by any number of renderers: positions, one normal per position
/// and three indices per triangle, plus optional blend shapes. The builders give low-poly,
/// flat-shaded solids centred on the origin: every face has vertices of its own carrying the
/// face's normal. Triangles wind so that Cross(b - a, c - a) points along the normal, out of
/// the solid; seen from outside through the camera (whose view mirrors z) they run clockwise
/// on screen, so the drawing program takes clockwise triangles as front faces. A builder
/// given a size that is not above 0 or too few segments logs it and gives an empty mesh.
class Mesh {
public:
    /// Offsets added to every position, scaled by weight / 100.
    struct BlendShape {
        std::string name;
        std::vector<Vector3> offsets;
    };

    /// The axis-aligned box around all positions.
    struct Bounds {
        Vector3 min;
        Vector3 max;
        Vector3 Center() const { return (min + max) * 0.5f; }
        Vector3 Size() const { return max - min; }
    };

    Mesh() = default;
    explicit Mesh(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    /// Replaces the geometry when it is consistent: as many normals as positions, a multiple of
    /// three indices, each naming a vertex, all values finite. Otherwise logs what is wrong,
    /// changes nothing and returns false. Blend shapes that no longer fit are dropped.
    bool SetGeometry(std::vector<Vector3> positions, std::vector<Vector3> normals,
                     std::vector<std::uint32_t> indices);

    const std::vector<Vector3>& Positions() const { return positions_; }
    const std::vector<Vector3>& Normals() const { return normals_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }
    std::size_t VertexCount() const { return positions_.size(); }
    std::size_t TriangleCount() const { return indices_.size() / 3; }
    /// Zero size at the origin for an empty mesh.
    Bounds GetBounds() const;

    /// Adds a blend shape with one offset per vertex; a wrong count or a name already taken is
    /// logged and refused (false).
    bool AddBlendShape(std::string name, std::vector<Vector3> offsets);
    std::size_t BlendShapeCount() const { return blendShapes_.size(); }
    /// Transient: do not store. The index must be below BlendShapeCount().
    const BlendShape& GetBlendShape(std::size_t index) const { return blendShapes_[index]; }
    std::optional<std::size_t> BlendShapeIndex(std::string_view name) const;
    /// The positions with each blend shape applied at its weight (0..100; weights past the
    /// end of the span count as 0).
    std::vector<Vector3> BlendedPositions(std::span<const float> weights) const;

    /// Goes up whenever the geometry or the blend shapes change, so the drawing program knows
    /// when to upload the mesh again.
    std::uint64_t Version() const { return version_; }

    /// A box of the given size (each side above 0): 24 vertices, 12 triangles.
    static std::shared_ptr<Mesh> Box(Vector3 size);
    /// A globe of `segments` slices (3 or more) and half as many bands (2 or more).
    static std::shared_ptr<Mesh> Sphere(float radius, int segments = 12);
    /// Upright along y, `height` tall, with flat caps.
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 12);
    /// Upright along y, `height` tall from tip to tip; a height under twice the radius gives a
    /// sphere.
    static std::shared_ptr<Mesh> Capsule(float radius, float height, int segments = 12);
    /// Base at -height / 2, tip at +height / 2, with a flat base.
    static std::shared_ptr<Mesh> Cone(float radius, float height, int segments = 12);
    /// A flat rectangle in the x-z plane facing up: size.x wide along x, size.y deep along z.
    static std::shared_ptr<Mesh> Plane(Vector2 size);

private:
    std::string name_;
    std::vector<Vector3> positions_;
    std::vector<Vector3> normals_;
    std::vector<std::uint32_t> indices_;
    std::vector<BlendShape> blendShapes_;
    std::uint64_t version_ = 0;
};

} // namespace engine

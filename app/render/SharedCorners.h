#pragma once

#include "engine/math/Vector3.h"

#include <cstdint>
#include <span>
#include <vector>

namespace app {

/// A faceted mesh (each triangle's corners carry the triangle's one normal) laid out again so
/// that triangles meeting at a corner use one vertex there, and the driver shades that corner
/// once instead of once a face. It is drawn with its light taken from one corner of each
/// triangle, the provoking one: that corner's vertex carries the triangle's normal, and the
/// others may carry any, since nothing else of theirs is used. Positions are kept bit for bit
/// and every triangle keeps its corners in their order, so it covers the same pixels at the
/// same depths in the same colour. A corner is split only where faces with different normals
/// need it as their provoking corner.
class SharedCorners {
public:
    std::vector<engine::Vector3> positions;
    std::vector<engine::Vector3> normals;
    std::vector<std::uint32_t> indices;

    /// `provoking` is the corner (0 for the first, 2 for the last) whose value a flat output
    /// takes. Normals missing past the end count as up, as for drawing.
    static SharedCorners Of(std::span<const engine::Vector3> positions,
                            std::span<const engine::Vector3> normals,
                            std::span<const std::uint32_t> indices, int provoking);
};

} // namespace app

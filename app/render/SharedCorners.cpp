/*
 * Rebuilds a triangle list so that corners at the same point share vertices, while each triangle's
 * provoking corner still carries that triangle's normal. Of walks the triangles once, looks up the
 * vertices already made at each corner's point, and reuses, claims or adds one. The `lights` flags
 * run parallel to the new vertices and mark those whose normal is fixed because a triangle is lit
 * from them.
 */
#include "app/render/SharedCorners.h"

#include <cstring>
#include <unordered_map>

namespace app {

namespace {

using engine::Vector3;

/// A position by its bits: corners are shared only where they are exactly the same point.
struct Bits {
    // Comparing bits keeps 0.0 and -0.0 apart, which comparing floats would not.
    std::uint32_t x, y, z;
    bool operator==(const Bits&) const = default;
};

Bits BitsOf(Vector3 v) {
    Bits bits{};
    std::memcpy(&bits.x, &v.x, sizeof(float));
    std::memcpy(&bits.y, &v.y, sizeof(float));
    std::memcpy(&bits.z, &v.z, sizeof(float));
    return bits;
}

struct BitsHash {
    std::size_t operator()(const Bits& b) const {
        std::size_t h = b.x;
        h = h * 0x9E3779B97F4A7C15ull + b.y;
        h = h * 0x9E3779B97F4A7C15ull + b.z;
        // Multiplying carries bits only upwards, so the shift folds the high ones back into the
        // low ones.
        return h ^ (h >> 29);
    }
};

} // namespace

SharedCorners SharedCorners::Of(std::span<const Vector3> positions,
                                std::span<const Vector3> normals,
                                std::span<const std::uint32_t> indices, int provoking) {
    SharedCorners shared;
    auto normalOf = [&](std::uint32_t index) {
        return index < normals.size() ? normals[index] : Vector3::Up();
    };
    // The vertices made at each point, and whether a triangle takes its light from each.
    std::unordered_map<Bits, std::vector<std::uint32_t>, BitsHash> at;
    std::vector<bool> lights;
    auto add = [&](Vector3 position, Vector3 normal, bool light) {
        shared.positions.push_back(position);
        shared.normals.push_back(normal);
        lights.push_back(light);
        return static_cast<std::uint32_t>(shared.positions.size() - 1);
    };
    // Indices past the last whole triangle are dropped: 8 indices give 6.
    const std::size_t whole = indices.size() - indices.size() % 3;
    shared.indices.reserve(whole);
    for (std::size_t first = 0; first < whole; first += 3) {
        const Vector3 normal = normalOf(indices[first + static_cast<std::size_t>(provoking)]);
        const Bits normalBits = BitsOf(normal);
        for (int corner = 0; corner < 3; ++corner) {
            const Vector3 position = positions[indices[first + static_cast<std::size_t>(corner)]];
            std::vector<std::uint32_t>& here = at[BitsOf(position)];
            std::uint32_t vertex = 0;
            if (corner != provoking) {
                // Only the position matters at this corner, so whichever vertex came first will
                // do. A new one gets this normal as a placeholder and stays unlit, free for a
                // later triangle to claim.
                if (here.empty())
                    here.push_back(add(position, normal, false));
                vertex = here.front();
            } else {
                bool found = false;
                // Another face of this normal lit from here, then a vertex nobody lights from.
                for (std::uint32_t candidate : here)
                    if (lights[candidate] && BitsOf(shared.normals[candidate]) == normalBits) {
                        vertex = candidate;
                        found = true;
                        break;
                    }
                for (std::size_t i = 0; !found && i < here.size(); ++i)
                    if (!lights[here[i]]) {
                        vertex = here[i];
                        // Overwriting the normal changes no picture, since no triangle so far is
                        // lit from this vertex. Once it is marked, a face with another normal
                        // provoking at the same point has to find or add a different vertex.
                        shared.normals[vertex] = normal;
                        lights[vertex] = true;
                        found = true;
                    }
                if (!found) {
                    vertex = add(position, normal, true);
                    here.push_back(vertex);
                }
            }
            shared.indices.push_back(vertex);
        }
    }
    return shared;
}

} // namespace app

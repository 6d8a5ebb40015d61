#pragma once

#include <cstdint>

namespace engine {

/// Names a collider's record in the physics world that holds it: the world's own number and
/// the collider's slot in it. Empty while the collider is in no world.
struct ColliderId {
    std::uint32_t world = 0; // no world is numbered 0
    std::uint32_t slot = 0;

    explicit operator bool() const { return world != 0; }
    bool operator==(const ColliderId&) const = default;
};

} // namespace engine

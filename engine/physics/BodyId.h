#pragma once

#include <cstdint>

namespace engine {

/// Names a body's record in the physics world that holds it: the world's own number and the
/// body's slot in it. Empty while the body is in no world.
struct BodyId {
    std::uint32_t world = 0; // no world is numbered 0
    std::uint32_t slot = 0;

    explicit operator bool() const { return world != 0; }
    bool operator==(const BodyId&) const = default;
};

} // namespace engine

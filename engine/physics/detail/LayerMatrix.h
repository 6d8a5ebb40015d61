#pragma once

#include "engine/physics/LayerMask.h"

#include <bit>
#include <cstdint>

namespace engine::detail {

/// Which layers touch which: one bit per pair, kept both ways round. Every pair touches at
/// first.
class LayerMatrix {
public:
    LayerMatrix();

    bool Collide(int a, int b) const { return ((collides_[a] >> b) & 1u) != 0; }
    /// Both ways round; layers must be in 0..31.
    void Set(int a, int b, bool collide);
    /// Whether some layer of `a` (one bit each) touches some layer of `b`.
    bool MasksCollide(std::uint32_t a, std::uint32_t b) const {
        for (; a != 0; a &= a - 1)
            if (collides_[std::countr_zero(a)] & b)
                return true;
        return false;
    }
    /// Every layer that some layer of `layers` touches.
    std::uint32_t Meeting(std::uint32_t layers) const {
        std::uint32_t meeting = 0;
        for (; layers != 0; layers &= layers - 1)
            meeting |= collides_[std::countr_zero(layers)];
        return meeting;
    }

private:
    std::uint32_t collides_[LayerMask::LayerCount];
};

} // namespace engine::detail

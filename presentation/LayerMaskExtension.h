#pragma once

#include "engine/physics/LayerMask.h"

namespace Kel::Extensions {

/// Layer tests on physics layer masks.
class LayerMaskExtension {
public:
    /// Whether the mask holds the layer; the layer is taken modulo 32 (40 tests layer 8,
    /// -1 tests layer 31).
    static constexpr bool Contains(engine::LayerMask mask, int layer) {
        const int bit = ((layer % 32) + 32) % 32;
        return ((mask.Bits() >> bit) & 1u) != 0;
    }
};

} // namespace Kel::Extensions

/*
 * Fills the layer table and changes both mirrored bits of a pair together.
 */
#include "engine/physics/detail/LayerMatrix.h"

#include <algorithm>
#include <iterator>

namespace engine::detail {

LayerMatrix::LayerMatrix() {
    std::fill(std::begin(collides_), std::end(collides_), 0xFFFFFFFFu);
}

void LayerMatrix::Set(int a, int b, bool collide) {
    if (collide) {
        // Set(1, 3, true) sets bit 3 of row 1 and bit 1 of row 3.
        collides_[a] |= 1u << b;
        collides_[b] |= 1u << a;
    } else {
        collides_[a] &= ~(1u << b);
        collides_[b] &= ~(1u << a);
    }
}

} // namespace engine::detail

#pragma once

#include <cstdint>
#include <initializer_list>

namespace engine {

/// A set of physics layers (0 to 31), one bit each; queries take one to say what they see.
class LayerMask {
public:
    static constexpr int LayerCount = 32;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(std::uint32_t bits) : bits_(bits) {}

    static constexpr LayerMask All() { return LayerMask(0xFFFFFFFFu); }
    static constexpr LayerMask None() { return LayerMask(0u); }
    /// The mask of the given layers; a layer outside 0..31 is reported and left out.
    static LayerMask Of(std::initializer_list<int> layers);

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < LayerCount && ((bits_ >> layer) & 1u) != 0;
    }
    constexpr std::uint32_t Bits() const { return bits_; }
    constexpr LayerMask operator|(LayerMask other) const { return LayerMask(bits_ | other.bits_); }
    constexpr LayerMask operator&(LayerMask other) const { return LayerMask(bits_ & other.bits_); }
    constexpr LayerMask operator~() const { return LayerMask(~bits_); }
    constexpr bool operator==(const LayerMask&) const = default;

private:
    std::uint32_t bits_ = 0;
};

} // namespace engine

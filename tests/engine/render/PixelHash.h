#pragma once

#include "engine/render/Texture.h"

#include <cstdint>
#include <cstring>

namespace engine::testing {

/// FNV-1a over the bits of every pixel: any change in any channel of any pixel shows.
inline std::uint64_t PixelHash(const Texture& texture) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const Color& pixel : texture.Pixels())
        for (float channel : {pixel.r, pixel.g, pixel.b, pixel.a}) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &channel, sizeof bits);
            for (int byte = 0; byte < 4; ++byte) {
                hash ^= (bits >> (8 * byte)) & 0xffu;
                hash *= 1099511628211ull;
            }
        }
    return hash;
}

} // namespace engine::testing

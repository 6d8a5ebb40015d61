#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace app {

/// A picture read back from the window: RGBA bytes, rows from the top, `width` pixels each.
struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    struct Pixel {
        std::uint8_t r = 0;
        std::uint8_t g = 0;
        std::uint8_t b = 0;
        std::uint8_t a = 0;
    };

    /// The pixel at (x, y) from the top-left corner; outside the picture, a zero pixel.
    Pixel At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return {};
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(x)) *
                              4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

} // namespace app

#pragma once

#include "engine/math/Color.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// An RGBA image made in code (icons, rings, gradients); the window program uploads it.
class Texture {
public:
    Texture(std::string name, int width, int height)
        : name_(std::move(name)), width_(width > 0 ? width : 1), height_(height > 0 ? height : 1),
          pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {}

    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    /// Row-major from the top-left corner.
    const std::vector<Color>& Pixels() const { return pixels_; }
    Color Pixel(int x, int y) const { return pixels_[Index(x, y)]; }
    void SetPixel(int x, int y, Color colour) { pixels_[Index(x, y)] = colour; }
    /// Bumped by MarkChanged (call it after painting), so a drawing program knows when to
    /// upload again.
    std::uint64_t Version() const { return version_; }
    void MarkChanged() { ++version_; }

private:
    std::size_t Index(int x, int y) const {
        x = x < 0 ? 0 : (x >= width_ ? width_ - 1 : x);
        y = y < 0 ? 0 : (y >= height_ ? height_ - 1 : y);
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    std::string name_;
    int width_;
    int height_;
    std::vector<Color> pixels_;
    std::uint64_t version_ = 1;
};

} // namespace engine

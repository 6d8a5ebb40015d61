#pragma once

#include "engine/math/Color.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

/// An RGBA image made in code (icons, rings, gradients); the window program uploads it.
class Texture {
public:
    /// Fills a texture's pixels; it is handed the texture as a new one has them.
    using Painter = std::function<void(Texture&)>;

    Texture(std::string name, int width, int height)
        : name_(std::move(name)), width_(width > 0 ? width : 1), height_(height > 0 ? height : 1),
          pixels_(PixelCount()) {}
    /// A texture painted the first time its pixels or version are asked for: a headless run
    /// never looks at them, so it never pays for the painting.
    Texture(std::string name, int width, int height, Painter painter)
        : name_(std::move(name)), width_(width > 0 ? width : 1), height_(height > 0 ? height : 1),
          painter_(std::move(painter)) {}

    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    /// Row-major from the top-left corner.
    const std::vector<Color>& Pixels() const {
        Painted();
        return pixels_;
    }
    Color Pixel(int x, int y) const {
        Painted();
        return pixels_[Index(x, y)];
    }
    void SetPixel(int x, int y, Color colour) {
        Painted();
        pixels_[Index(x, y)] = colour;
    }
    /// Bumped by MarkChanged (call it after painting), so a drawing program knows when to
    /// upload again.
    std::uint64_t Version() const {
        Painted();
        return version_;
    }
    void MarkChanged() {
        Painted();
        ++version_;
    }
    /// Whether the pixels are there yet (a texture with a painter waits for its first use).
    bool IsPainted() const { return !painter_; }

private:
    std::size_t PixelCount() const {
        return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    }
    std::size_t Index(int x, int y) const {
        x = x < 0 ? 0 : (x >= width_ ? width_ - 1 : x);
        y = y < 0 ? 0 : (y >= height_ ? height_ - 1 : y);
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }
    void Painted() const {
        if (!painter_)
            return;
        // Taken out first: the painter writes through SetPixel and MarkChanged.
        const Painter painter = std::move(painter_);
        painter_ = nullptr;
        pixels_.assign(PixelCount(), Color{});
        painter(const_cast<Texture&>(*this));
    }

    std::string name_;
    int width_;
    int height_;
    // Filled on first use when a painter is given; only the painting itself writes them
    // through a const texture.
    mutable std::vector<Color> pixels_;
    mutable Painter painter_;
    mutable std::uint64_t version_ = 1;
};

} // namespace engine

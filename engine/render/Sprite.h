/*
 * Ties a shared texture to the pixel rectangle and pivot to draw it with, both chosen at
 * construction and without setters.
 */
#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace engine {

/// A named region of a texture, drawn by images and sprite renderers.
class Sprite {
public:
    // Covers the whole texture with a centred pivot: a 64 by 32 texture gives the rect 0, 0, 64,
    // 32. A null texture gives a 1 by 1 rect.
    Sprite(std::string name, std::shared_ptr<const Texture> texture)
        : name_(std::move(name)),
          texture_(std::move(texture)), rect_{0, 0,
                                              static_cast<float>(texture_ ? texture_->Width() : 1),
                                              static_cast<float>(texture_ ? texture_->Height()
                                                                          : 1)} {}
    Sprite(std::string name, std::shared_ptr<const Texture> texture, Rect rect, Vector2 pivot)
        : name_(std::move(name)), texture_(std::move(texture)), rect_(rect), pivot_(pivot) {}

    const std::string& Name() const { return name_; }
    const std::shared_ptr<const Texture>& GetTexture() const { return texture_; }
    /// In texture pixels.
    Rect PixelRect() const { return rect_; }
    /// 0..1 inside the rect; (0.5, 0.5) is the centre.
    Vector2 Pivot() const { return pivot_; }

private:
    std::string name_;
    // Must stay declared before rect_: members initialise in this order, and the first constructor
    // reads texture_ to size the rect.
    std::shared_ptr<const Texture> texture_;
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
};

} // namespace engine

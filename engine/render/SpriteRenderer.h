#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

#include <memory>

namespace engine {

/// A flat picture at its object's placement (a money pickup, the aiming marker): a shared
/// sprite tinted by a colour.
class SpriteRenderer final : public Renderer {
public:
    /// Empty draws nothing.
    const std::shared_ptr<const Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
    Color Colour() const { return colour_; }
    void SetColour(Color colour) { colour_ = colour; }
    /// Width and height in world units, before the object's scale.
    Vector2 Size() const { return size_; }
    void SetSize(Vector2 size) { size_ = size; }
    /// Sprites with a higher order draw over those with a lower one.
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<const Sprite> sprite_;
    Color colour_ = Color::White();
    Vector2 size_ = Vector2::One();
    int sortingOrder_ = 0;
};

} // namespace engine

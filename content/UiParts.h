#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

#include <memory>
#include <string>

namespace engine {
class Image;
class SceneObject;
class Sprite;
class Text;
} // namespace engine

namespace content {

/// Where a UI object sits in its parent: its anchors, its pivot's offset from
/// them, its size (added to the anchors' span) and its pivot.
struct UiBox {
    engine::Vector2 anchorMin{0.5f, 0.5f};
    engine::Vector2 anchorMax{0.5f, 0.5f};
    engine::Vector2 position{};
    engine::Vector2 size{100.0f, 100.0f};
    engine::Vector2 pivot{0.5f, 0.5f};
};

/// A point anchor at (x, y) of the parent, the object's centre `position` away
/// from it.
UiBox At(float x, float y, engine::Vector2 position, engine::Vector2 size);
/// The whole of the parent.
UiBox Fill();

/// A child of `parent` with a rect transform placed by `box`.
engine::SceneObject* Ui(const std::string& name, engine::SceneObject& parent, const UiBox& box);
/// A child centred `position` away from a point anchor of `parent`.
engine::SceneObject* Ui(const std::string& name, engine::SceneObject& parent,
                        engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);

/// Drawn only: the pointer passes through it to whatever takes it below.
engine::Image* AddImage(engine::SceneObject& object, std::shared_ptr<const engine::Sprite> sprite,
                        engine::Color colour);
/// A rounded plate that takes the pointer: the face of a button.
engine::Image* AddPlate(engine::SceneObject& object, engine::Vector2 size, float radius,
                        engine::Color colour);
/// A label that the pointer passes through.
engine::Text* AddText(engine::SceneObject& object, const std::string& text, float size,
                      engine::Color colour, bool bold = true);

/// A rounded rectangle of `size` pixels.
std::shared_ptr<const engine::Sprite> Rounded(engine::Vector2 size, float radius);

} // namespace content

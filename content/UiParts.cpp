/*
 * Builds the pieces that menu code assembles into screens. A UiBox from At or Fill describes a
 * placement, Ui turns it into a child object with a rect transform, and the Add functions then put
 * an image or a label on that object. The returned component pointers let the caller keep hold of
 * what it must change later.
 */
#include "content/UiParts.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"

#include <utility>

namespace content {

// Both anchors share one point, so their span is zero and `size` is the full size. With y 1,
// position (0, -90) and size 130 by 130, the box reaches from 25 to 155 below the parent's top
// edge.
UiBox At(float x, float y, engine::Vector2 position, engine::Vector2 size) {
    return {{x, y}, {x, y}, position, size, {0.5f, 0.5f}};
}

// The anchors span the parent and add no size, so the box follows the parent when it is resized.
UiBox Fill() {
    return {{0.0f, 0.0f}, {1.0f, 1.0f}, {}, {0.0f, 0.0f}, {0.5f, 0.5f}};
}

engine::SceneObject* Ui(const std::string& name, engine::SceneObject& parent, const UiBox& box) {
    engine::SceneObject* object = engine::CreateObject(name, &parent.GetTransform());
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchors(box.anchorMin, box.anchorMax);
    rect->SetPivot(box.pivot);
    rect->SetAnchoredPosition(box.position);
    rect->SetSizeDelta(box.size);
    return object;
}

engine::SceneObject* Ui(const std::string& name, engine::SceneObject& parent,
                        engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size) {
    return Ui(name, parent, At(anchor.x, anchor.y, position, size));
}

engine::Image* AddImage(engine::SceneObject& object, std::shared_ptr<const engine::Sprite> sprite,
                        engine::Color colour) {
    auto* image = object.AddComponent<engine::Image>();
    image->SetSprite(std::move(sprite));
    image->SetColour(colour);
    // An icon lying on a button would otherwise take the press meant for the plate beneath.
    image->SetRaycastTarget(false);
    return image;
}

// `size` shapes the sprite only; the object's rect was set by Ui, so pass the same size to both.
engine::Image* AddPlate(engine::SceneObject& object, engine::Vector2 size, float radius,
                        engine::Color colour) {
    auto* plate = object.AddComponent<engine::Image>();
    plate->SetSprite(Rounded(size, radius));
    plate->SetColour(colour);
    return plate;
}

engine::Text* AddText(engine::SceneObject& object, const std::string& text, float size,
                      engine::Color colour, bool bold) {
    auto* label = object.AddComponent<engine::Text>();
    label->SetString(text);
    label->SetFontSize(size);
    label->SetColour(colour);
    label->SetBold(bold);
    label->SetRaycastTarget(false);
    return label;
}

std::shared_ptr<const engine::Sprite> Rounded(engine::Vector2 size, float radius) {
    // The casts drop fractions: a width of 76.9 gives 76 pixels.
    return engine::SpriteFactory::RoundedRect(static_cast<int>(size.x), static_cast<int>(size.y),
                                              radius);
}

} // namespace content

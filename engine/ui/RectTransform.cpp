/*
 * Lays out UI rects on demand by climbing the parent chain. An object asks for its parent's
 * placement, which asks for its own parent's, until a canvas or the bare screen ends the climb;
 * each level then applies its rect settings and local scale on the way back. Nothing is cached
 * here, so a changed anchor shows in the next query. Layout runs with +y up, and ScreenRect turns
 * the result into window pixels running down.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"

namespace engine {

namespace {

/// A rect laid out in its parent's space: where its pivot lands and how big it is.
struct Layout {
    Vector2 pivotPosition;
    Vector2 size;
};

// Each axis works alone. In a parent 540 wide starting at x -270, anchors 0 and 1 with a size
// delta of -40 give a region of 540, a width of 500 and, for a pivot of 0.5 and no offset, a pivot
// at x 0.
Layout LayOutIn(const RectTransform* rect, const Rect& parent) {
    // Without settings of its own an object fills its parent.
    const Vector2 anchorMin = rect ? rect->AnchorMin() : Vector2::Zero();
    const Vector2 anchorMax = rect ? rect->AnchorMax() : Vector2::One();
    const Vector2 pivot = rect ? rect->Pivot() : Vector2{0.5f, 0.5f};
    const Vector2 offset = rect ? rect->AnchoredPosition() : Vector2::Zero();
    const Vector2 sizeDelta = rect ? rect->SizeDelta() : Vector2::Zero();
    const Vector2 corner{parent.x, parent.y};
    const Vector2 parentSize = parent.Size();
    const Vector2 regionMin = corner + anchorMin * parentSize;
    const Vector2 regionSize = (anchorMax - anchorMin) * parentSize;
    return {regionMin + regionSize * pivot + offset, regionSize + sizeDelta};
}

/// The bare screen, in pixels, for objects that are under no canvas.
RectPlacement ScreenPlacement() {
    // The rect is measured from the pivot at the screen's centre: 540x960 gives position (270,
    // 480) and a rect starting at (-270, -480).
    const Vector2 size = Screen::Size();
    return RectPlacement{size * 0.5f, Vector2::One(),
                         Rect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y}};
}

RectPlacement ParentPlacement(const SceneObject& object) {
    const SceneObject* parent = object.Parent();
    return parent ? RectTransform::PlacementOf(*parent) : ScreenPlacement();
}

Vector2 PlanarScale(const SceneObject& object) {
    const Vector3 scale = object.GetTransform().LocalScale();
    return {scale.x, scale.y};
}

} // namespace

Vector2 RectTransform::Size() const {
    if (const Canvas* canvas = Owner().GetComponent<Canvas>())
        return canvas->Size();
    return LayOutIn(this, ParentPlacement(Owner()).rect).size;
}

void RectTransform::SetSize(Vector2 size) {
    // Size is the anchor region plus sizeDelta_, so adding the difference reaches the target
    // without knowing the region: 540 with a delta of -40 shows 500, and asking for 300 makes the
    // delta -240.
    const Vector2 current = Size();
    sizeDelta_ += size - current;
}

// One layout instead of two. The kept side moves by its size less itself, as SetSize moves
// it: nothing, unless the size is not finite.
void RectTransform::SetWidth(float width) {
    const Vector2 current = Size();
    sizeDelta_ += Vector2{width, current.y} - current;
}

void RectTransform::SetHeight(float height) {
    const Vector2 current = Size();
    sizeDelta_ += Vector2{current.x, height} - current;
}

engine::Rect RectTransform::Rect() const {
    if (const Canvas* canvas = Owner().GetComponent<Canvas>())
        return canvas->RootPlacement().rect;
    const Layout layout = LayOutIn(this, ParentPlacement(Owner()).rect);
    // Stepping back from the pivot by its share of the size finds the lower-left corner. The type
    // is qualified because inside the class Rect names this method.
    return engine::Rect{layout.pivotPosition.x - pivot_.x * layout.size.x,
                        layout.pivotPosition.y - pivot_.y * layout.size.y, layout.size.x,
                        layout.size.y};
}

RectPlacement RectTransform::Placement() const {
    return PlacementOf(Owner());
}

engine::Rect RectTransform::ScreenRect() const {
    const engine::Rect canvasRect = Placement().CanvasRect();
    // Both branches return y running down. The top edge becomes the origin: on a bare screen 960
    // high, a rect whose top is at 950 starts at y 10.
    if (const Canvas* canvas = CanvasOf(Owner()))
        return canvas->CanvasToScreen(canvasRect);
    // Under no canvas the placement is in pixels already, +y up.
    return engine::Rect{canvasRect.x, static_cast<float>(Screen::Height()) - canvasRect.YMax(),
                        canvasRect.width, canvasRect.height};
}

RectPlacement RectTransform::PlaceInParent(const RectTransform* child, Vector2 localScale,
                                           const RectPlacement& parent) {
    const Layout layout = LayOutIn(child, parent.rect);
    const Vector2 pivot = child ? child->Pivot() : Vector2{0.5f, 0.5f};
    // The rect stays unscaled and relative to the pivot, while the scale is multiplied down the
    // levels separately.
    return RectPlacement{parent.ToCanvas(layout.pivotPosition), parent.scale * localScale,
                         engine::Rect{-pivot.x * layout.size.x, -pivot.y * layout.size.y,
                                      layout.size.x, layout.size.y}};
}

RectPlacement RectTransform::PlacementOf(const SceneObject& object) {
    if (const Canvas* canvas = object.GetComponent<Canvas>())
        return canvas->RootPlacement();
    return PlaceInParent(object.GetComponent<RectTransform>(), PlanarScale(object),
                         ParentPlacement(object));
}

const Canvas* RectTransform::CanvasOf(const SceneObject& object) {
    // Starts at the object itself and stops at the nearest canvas, the same one that ends the
    // climb in PlacementOf.
    for (const SceneObject* at = &object; at; at = at->Parent())
        if (const Canvas* canvas = at->GetComponent<Canvas>())
            return canvas;
    return nullptr;
}

} // namespace engine

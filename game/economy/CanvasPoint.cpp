/*
 * Converts between window pixels, canvas points and a rect's anchored position. Reading a point
 * takes the origin of the rect's placement; placing one runs the layout backwards, from canvas
 * space through the parent's space to an offset from the anchors.
 */
#include "game/economy/CanvasPoint.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace Kel::Bowline {

engine::Vector2 CanvasPointOf(const engine::RectTransform& rect) {
    return rect.Placement().origin;
}

engine::Vector2 ScreenToCanvasPoint(const engine::RectTransform& rect, engine::Vector2 pixels) {
    if (const engine::Canvas* canvas = engine::RectTransform::CanvasOf(rect.Owner()))
        return canvas->ScreenToCanvas(pixels);
    // Under no canvas, placements are in pixels with +y up.
    return {pixels.x, static_cast<float>(engine::Screen::Height()) - pixels.y};
}

void PlaceAtCanvasPoint(engine::RectTransform& rect, engine::Vector2 canvasPoint) {
    // The pivot sits AnchoredPosition away from its point in the anchor region, measured in
    // the parent's own space; undo the parent's placement and that point.
    const engine::SceneObject* parent = rect.Owner().Parent();
    engine::RectPlacement parentPlacement;
    if (parent) {
        parentPlacement = engine::RectTransform::PlacementOf(*parent);
    } else {
        // A rect without a parent is laid out in the whole screen: origin at its centre, scale
        // one, so local (0, 0) is the middle.
        const engine::Vector2 size = engine::Screen::Size();
        parentPlacement = {size * 0.5f, engine::Vector2::One(),
                           engine::Rect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y}};
    }
    const engine::Rect area = parentPlacement.rect;
    const engine::Vector2 corner{area.x, area.y};
    const engine::Vector2 areaSize = area.Size();
    const engine::Vector2 regionMin = corner + rect.AnchorMin() * areaSize;
    const engine::Vector2 regionSize = (rect.AnchorMax() - rect.AnchorMin()) * areaSize;
    // An axis scaled to zero can't be inverted, so its local coordinate becomes 0 instead of a
    // division by zero.
    const engine::Vector2 local{
        parentPlacement.scale.x != 0.0f
            ? (canvasPoint.x - parentPlacement.origin.x) / parentPlacement.scale.x
            : 0.0f,
        parentPlacement.scale.y != 0.0f
            ? (canvasPoint.y - parentPlacement.origin.y) / parentPlacement.scale.y
            : 0.0f};
    // Parent origin (400, 300), scale 2, area 200 by 100 centred on it, both anchors (1, 0.5):
    // canvas point (500, 340) is local (50, 20), the anchor point is (100, 0), and the anchored
    // position becomes (-50, 20).
    rect.SetAnchoredPosition(local - (regionMin + regionSize * rect.Pivot()));
}

} // namespace Kel::Bowline

#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectPlacement.h"

namespace engine {

class Canvas;
class SceneObject;

/// The rectangle of a UI object, laid out inside its parent's rectangle. Anchors (0..1 of the
/// parent's size) mark a point or a region of the parent; the size is that region's size plus
/// `SizeDelta`, and the pivot (0..1 of its own size) sits `AnchoredPosition` away from the
/// pivot's point in the region. Units are the canvas's reference units. The canvas's own rect
/// is the whole screen. An object under a canvas without a rect transform fills its parent.
/// The object's Transform contributes only its local scale (x, y), about the pivot; its
/// position and rotation do not move UI rects. Queries here walk up the parent chain each
/// time (a few multiplications a level), so they never go stale; the canvas lays its whole
/// tree out in one walk down when it draws or hit-tests.
class RectTransform final : public Component {
public:
    Vector2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 anchor) { anchorMin_ = anchor; }
    Vector2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 anchor) { anchorMax_ = anchor; }
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(Vector2 pivot) { pivot_ = pivot; }
    /// The pivot's offset from its point in the anchor region, in reference units.
    Vector2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 position) { anchoredPosition_ = position; }
    /// What the size adds to the anchor region's size (the whole size for point anchors).
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 delta) { sizeDelta_ = delta; }

    /// The laid-out size in reference units, before any scale.
    Vector2 Size() const;
    float Width() const { return Size().x; }
    float Height() const { return Size().y; }
    /// Changes `SizeDelta` so that the laid-out size becomes this, anchors kept.
    void SetSize(Vector2 size);
    void SetWidth(float width);
    void SetHeight(float height);

    /// The rect in the parent's space (origin at the parent's pivot, +y up), reference units,
    /// without this object's own scale.
    engine::Rect Rect() const;
    /// Where the object sits in its canvas, every scale included.
    RectPlacement Placement() const;
    /// The drawn rect in window pixels, origin at the top-left corner, after the canvas scale
    /// and every local scale from the canvas down to this object.
    engine::Rect ScreenRect() const;

    /// Lays out a child from its rect settings (nullptr: fill the parent) and its local scale.
    static RectPlacement PlaceInParent(const RectTransform* child, Vector2 localScale,
                                       const RectPlacement& parent);
    /// The placement of any object: under a canvas, else on the bare screen in pixels.
    static RectPlacement PlacementOf(const SceneObject& object);
    /// The canvas whose tree holds the object (its own or its nearest ancestor's), or nullptr.
    static const Canvas* CanvasOf(const SceneObject& object);

private:
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100.0f, 100.0f};
};

} // namespace engine

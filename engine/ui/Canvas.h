#pragma once

#include "engine/core/Ref.h"
#include "engine/input/PointerInput.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/CanvasDrawItem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectPlacement.h"

#include <vector>

namespace engine {

class Graphic;
class SceneObject;

/// The root of a screen-space UI tree. Its rect is the screen's play area (Screen::PlayArea)
/// measured in reference units: the play area is scaled from a portrait reference resolution
/// by matching its width, its height, or a blend of the two. Graphics may reach past it into
/// the window's margins (a cover over the whole window); nothing clips them. While live it takes
/// pointer events before the game (receiver order 0) and hands them to the widget under the
/// pointer; it keeps an event only when a graphic there blocks the pointer, so presses on empty
/// screen reach the game's hold input. The release of a press it kept is kept too; a release of a
/// press it did not keep is always left for the game. A canvas nested in another's tree is a root
/// of its own.
class Canvas final : public Component, public PointerReceiver {
public:
    /// Receiver order among the pointer receivers: before the game's input.
    static constexpr int PointerOrder = 0;

    /// In reference units, portrait 1080×1920 unless set; non-positive sizes are refused.
    Vector2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 resolution);
    /// 0 matches the width, 1 the height, between blends them (clamped to 0..1).
    float MatchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float match);
    /// Canvases with a higher order draw over, and take the pointer before, lower ones.
    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order) { sortOrder_ = order; }

    /// Window pixels per reference unit at the current play area.
    float ScaleFactor() const;
    /// The play area's size in reference units.
    Vector2 Size() const;
    /// The placement of the canvas's own object: the play area, pivot at its centre.
    RectPlacement RootPlacement() const;
    /// From canvas space (reference units, +y up from the play area's bottom left) to window pixels
    /// (origin top left), and back.
    Rect CanvasToScreen(const Rect& canvasRect) const;
    Vector2 ScreenToCanvas(Vector2 pixels) const;

    /// The topmost graphic of this canvas under a window pixel that blocks the pointer
    /// (live, a raycast target, not in a group that lets the pointer through); nullptr for none.
    Graphic* Raycast(Vector2 pixels) const;
    /// Every live graphic of this canvas in drawing order (later ones over earlier ones).
    std::vector<CanvasDrawItem> DrawList() const;

    /// The live canvases, lowest sort order first (equal orders in the order they went live):
    /// the order to draw them in. Process-wide; main thread only.
    static std::vector<Canvas*> LiveInDrawOrder();

    bool ReceivePointer(const PointerEvent& event) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Node {
        SceneObject* object;
        RectPlacement placement;
        CanvasGroup::Effect effect;
    };
    /// One press this canvas kept, until its release.
    struct HeldPress {
        int pointerId = 0;
        /// The object whose handlers get the drags, the release and the click; empty when the
        /// press landed on something that only blocks.
        Ref<SceneObject> target;
        Vector2 pressPosition{};
        Vector2 lastPosition{};
    };

    std::vector<Node> LayOut() const;
    void AddNodes(SceneObject& object, const RectPlacement& parentPlacement,
                  const CanvasGroup::Effect& parentEffect, std::vector<Node>& nodes) const;
    /// The object that handles the pointer for a hit graphic: its own, or the nearest ancestor
    /// inside this canvas with a live pointer handler.
    SceneObject* HandlerObjectFor(Graphic& hit) const;
    /// The handler object under a pixel, if this canvas is the topmost one with a hit there.
    SceneObject* TargetAt(Vector2 pixels) const;
    bool HandleDown(const PointerEvent& event);
    bool HandleMove(const PointerEvent& event);
    bool HandleUp(const PointerEvent& event);
    /// Ends a kept press of this pointer without a click (its release never came).
    void DropPress(int pointerId, Vector2 position);

    Vector2 referenceResolution_{1080.0f, 1920.0f};
    float matchWidthOrHeight_ = 0.0f;
    int sortOrder_ = 0;
    std::vector<HeldPress> presses_;
};

} // namespace engine

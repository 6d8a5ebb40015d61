/*
 * Lays out a UI tree on the screen, finds the graphic under a pixel and turns raw pointer events
 * into widget calls. Drawing and hit testing both use the flat node list from `LayOut`, forwards
 * to draw and backwards to pick, so what is drawn last is hit first. A press that lands on this
 * canvas is stored in `presses_`, and later moves and releases are matched to it by pointer id.
 * Enabling a canvas enters it in the process-wide live list and registers it for pointer events;
 * disabling undoes both.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace engine {

namespace {

/// The live canvases in the order they went live; they add and remove themselves.
std::vector<Canvas*>& LiveCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

// Queued destruction counts as dead at once, although the component still exists.
bool IsLiveHandler(const Component& component) {
    return component.IsActiveAndEnabled() && !component.IsDestroyQueued() &&
           dynamic_cast<const PointerHandler*>(&component) != nullptr;
}

bool HasLiveHandler(const SceneObject& object) {
    return std::any_of(object.Components().begin(), object.Components().end(),
                       [](const auto& component) { return IsLiveHandler(*component); });
}

/// Calls every live handler on the target. A handler may hide, destroy or re-parent things
/// (its own object included), so each is looked up again through a handle before its call.
template <class Call>
void DeliverTo(const Ref<SceneObject>& target, Call&& call) {
    const SceneObject* object = target.Get();
    if (!object)
        return;
    // The raw object pointer is used only up to here; once the first handler runs it may dangle.
    // Handlers added during delivery are not called.
    std::vector<Ref<Component>> handlers;
    for (const auto& component : object->Components())
        if (dynamic_cast<const PointerHandler*>(component.get()))
            handlers.emplace_back(component.get());
    for (const Ref<Component>& handler : handlers)
        if (Component* component = handler.Get(); component && IsLiveHandler(*component))
            call(*dynamic_cast<PointerHandler*>(component));
}

/// The topmost canvas with a blocking graphic under the pixel, and that graphic.
/// Whether `canvas` is the topmost canvas with a graphic at `pixels` (that graphic in `hit`).
/// Its own graphics are asked first: every canvas hears each press, and most are not under
/// it, so only a canvas that is hit lays out the ones drawn above it.
bool IsTopCanvasAt(const Canvas& canvas, Vector2 pixels, Graphic*& hit) {
    hit = canvas.Raycast(pixels);
    if (!hit)
        return false;
    const std::vector<Canvas*> canvases = Canvas::LiveInDrawOrder();
    const auto self = std::find(canvases.begin(), canvases.end(), &canvas);
    if (self == canvases.end())
        return false;
    // Later entries draw over this canvas, so one hit among them takes the pixel away. With equal
    // sort orders, the canvas that went live later wins.
    for (auto above = self + 1; above != canvases.end(); ++above)
        if ((*above)->Raycast(pixels))
            return false;
    return true;
}

std::string SizeText(Vector2 size) {
    std::ostringstream text;
    text << size.x << "x" << size.y;
    return text.str();
}

} // namespace

// `ScaleFactor` divides by both sides and takes logarithms, so a zero or negative side would give
// an infinite or NaN scale.
void Canvas::SetReferenceResolution(Vector2 resolution) {
    ENGINE_REQUIRE(resolution.x > 0.0f && resolution.y > 0.0f,
                   "canvas '" + Owner().Name() + "' refused reference resolution " +
                       SizeText(resolution) + ": both sides must be positive");
    referenceResolution_ = resolution;
}

void Canvas::SetMatchWidthOrHeight(float match) {
    // NaN fails the comparison and becomes 0, a plain width match.
    matchWidthOrHeight_ = match >= 0.0f ? math::Clamp01(match) : 0.0f;
}

float Canvas::ScaleFactor() const {
    // Blending in log space makes a half match the geometric mean of the two scales, so
    // doubling the width and halving the height leaves the scale as it was.
    const Vector2 screen = Screen::PlayArea().Size();
    const float byWidth = std::log2(screen.x / referenceResolution_.x);
    const float byHeight = std::log2(screen.y / referenceResolution_.y);
    // For a 540x1200 play area and a 1080x1920 reference, the scales are 0.5 by width and 0.625 by
    // height; a match of 0.5 gives about 0.559.
    return std::exp2(math::LerpUnclamped(byWidth, byHeight, matchWidthOrHeight_));
}

// With a width match, a 540x1200 play area at scale 0.5 measures 1080x2400 units: the width stays
// at the reference and the height varies.
Vector2 Canvas::Size() const {
    return Screen::PlayArea().Size() / ScaleFactor();
}

// The rect is centred on its own origin, so at 1080x1920 the pivot is (540, 960) and the rect
// starts at (-540, -960), which puts its corner at canvas (0, 0).
RectPlacement Canvas::RootPlacement() const {
    const Vector2 size = Size();
    return RectPlacement{size * 0.5f, Vector2::One(),
                         Rect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y}};
}

Rect Canvas::CanvasToScreen(const Rect& canvasRect) const {
    const float scale = ScaleFactor();
    const Rect area = Screen::PlayArea();
    // The y axis flips, so the rect's top edge becomes the window y. In a play area 960 pixels
    // high at y 0 and scale 0.5, a top edge at 1820 units lands at 960 - 910 = 50 pixels.
    return Rect{area.x + canvasRect.XMin() * scale,
                area.y + area.height - canvasRect.YMax() * scale,
                std::fabs(canvasRect.width) * scale, std::fabs(canvasRect.height) * scale};
}

Vector2 Canvas::ScreenToCanvas(Vector2 pixels) const {
    const float scale = ScaleFactor();
    const Rect area = Screen::PlayArea();
    return {(pixels.x - area.x) / scale, (area.y + area.height - pixels.y) / scale};
}

// Lists parents before children and siblings in order, which is the drawing order. An inactive
// root gives an empty list, so such a canvas neither draws nor is hit.
std::vector<Canvas::Node> Canvas::LayOut() const {
    std::vector<Node> nodes;
    SceneObject& root = Owner();
    if (!root.ActiveInHierarchy())
        return nodes;
    const RectPlacement placement = RootPlacement();
    // Groups above the canvas's own object count too, so the root asks for the full effect; deeper
    // nodes only combine their own groups with their parent's result.
    const CanvasGroup::Effect effect = CanvasGroup::EffectOn(root);
    nodes.push_back({&root, placement, effect});
    for (const auto& child : root.Children())
        AddNodes(*child, placement, effect, nodes);
    return nodes;
}

void Canvas::AddNodes(SceneObject& object, const RectPlacement& parentPlacement,
                      const CanvasGroup::Effect& parentEffect, std::vector<Node>& nodes) const {
    // Returning here prunes the whole subtree. A nested canvas lays out its own tree, so adding it
    // here as well would draw it twice.
    if (!object.ActiveInHierarchy() || object.GetComponent<Canvas>())
        return;
    const Vector3 scale = object.GetTransform().LocalScale();
    const RectPlacement placement = RectTransform::PlaceInParent(
        object.GetComponent<RectTransform>(), {scale.x, scale.y}, parentPlacement);
    const CanvasGroup::Effect effect = CanvasGroup::Combine(object, parentEffect);
    nodes.push_back({&object, placement, effect});
    for (const auto& child : object.Children())
        AddNodes(*child, placement, effect, nodes);
}

Graphic* Canvas::Raycast(Vector2 pixels) const {
    const std::vector<Node> nodes = LayOut();
    // Reverse drawing order means the first match is the topmost. The same holds for several
    // graphics on one object, where the last one wins.
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
        if (!node->effect.blocksRaycasts)
            continue;
        const auto graphics = node->object->GetComponents<Graphic>();
        const bool anyTarget = std::any_of(graphics.begin(), graphics.end(), [](Graphic* g) {
            return g->IsActiveAndEnabled() && g->RaycastTarget();
        });
        if (anyTarget && CanvasToScreen(node->placement.CanvasRect()).Contains(pixels))
            for (auto graphic = graphics.rbegin(); graphic != graphics.rend(); ++graphic)
                if ((*graphic)->IsActiveAndEnabled() && (*graphic)->RaycastTarget())
                    return *graphic;
    }
    return nullptr;
}

std::vector<CanvasDrawItem> Canvas::DrawList() const {
    std::vector<CanvasDrawItem> items;
    const float scale = ScaleFactor();
    // Graphics with zero alpha are listed too, and raycast targets are not singled out: this list
    // is about drawing only.
    for (const Node& node : LayOut())
        for (Graphic* graphic : node.object->GetComponents<Graphic>())
            if (graphic->IsActiveAndEnabled())
                items.push_back({graphic, CanvasToScreen(node.placement.CanvasRect()),
                                 node.effect.alpha, scale, std::fabs(node.placement.scale.y)});
    return items;
}

std::vector<Canvas*> Canvas::LiveInDrawOrder() {
    // Sorts a copy, so the shared list keeps the order of going live that the stable sort relies
    // on for equal sort orders.
    std::vector<Canvas*> canvases = LiveCanvases();
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortOrder_ < b->sortOrder_;
    });
    return canvases;
}

void Canvas::OnEnable() {
    LiveCanvases().push_back(this);
    Runtime::Current().Pointer().AddReceiver(this, PointerOrder);
}

void Canvas::OnDisable() {
    std::erase(LiveCanvases(), this);
    // Without a current runtime there is no pointer input to unregister from, so that step is
    // skipped.
    if (Runtime* runtime = Runtime::TryCurrent())
        runtime->Pointer().RemoveReceiver(this);
    // Presses in flight are forgotten; their releases go to the game like any other.
    presses_.clear();
}

// True means the canvas keeps the event.
bool Canvas::ReceivePointer(const PointerEvent& event) {
    if (!IsActiveAndEnabled())
        return false;
    switch (event.phase) {
    case PointerPhase::Down:
        return HandleDown(event);
    case PointerPhase::Move:
        return HandleMove(event);
    case PointerPhase::Up:
        return HandleUp(event);
    }
    return false;
}

SceneObject* Canvas::HandlerObjectFor(Graphic& hit) const {
    const SceneObject* root = &Owner();
    for (SceneObject* object = &hit.Owner(); object; object = object->Parent()) {
        if (HasLiveHandler(*object))
            return object;
        // The root itself is tested before the walk stops, so its handlers count but those of
        // objects above the canvas do not.
        if (object == root)
            break;
    }
    return nullptr;
}

SceneObject* Canvas::TargetAt(Vector2 pixels) const {
    Graphic* hit = nullptr;
    if (!IsTopCanvasAt(*this, pixels, hit))
        return nullptr;
    return HandlerObjectFor(*hit);
}

void Canvas::DropPress(int pointerId, Vector2 position) {
    const auto held = std::find_if(presses_.begin(), presses_.end(),
                                   [&](const HeldPress& p) { return p.pointerId == pointerId; });
    if (held == presses_.end())
        return;
    // The press is copied and erased before any handler runs, because a handler may disable this
    // canvas, which clears `presses_` and would invalidate `held`.
    const HeldPress press = *held;
    presses_.erase(held);
    const PointerEventData data{position, position - press.lastPosition, pointerId,
                                press.pressPosition};
    DeliverTo(press.target, [&](PointerHandler& handler) { handler.OnPointerUp(data); });
}

bool Canvas::HandleDown(const PointerEvent& event) {
    // A second press with the same id ends the first, so each pointer has at most one held press.
    // This comes before the hit test, since the release handler may change what lies under the
    // pointer.
    DropPress(event.pointerId, event.position);
    Graphic* hit = nullptr;
    if (!IsTopCanvasAt(*this, event.position, hit))
        return false;
    HeldPress press{event.pointerId, nullptr, event.position, event.position};
    SceneObject* handler = HandlerObjectFor(*hit);
    // A press inside a non-interactable group is kept (it blocks) but reaches no handler.
    if (handler && CanvasGroup::EffectiveInteractable(*handler))
        press.target = handler;
    // Stored before the handlers are called, so that if one disables the canvas, `OnDisable`
    // clears this press as well.
    presses_.push_back(press);
    const PointerEventData data{event.position, Vector2::Zero(), event.pointerId, event.position};
    DeliverTo(press.target, [&](PointerHandler& h) { h.OnPointerDown(data); });
    return true;
}

bool Canvas::HandleMove(const PointerEvent& event) {
    const auto held = std::find_if(presses_.begin(), presses_.end(), [&](const HeldPress& p) {
        return p.pointerId == event.pointerId;
    });
    if (held == presses_.end())
        return false;
    // The delta must be taken before `lastPosition` moves on: from x 100 to 130 it is 30.
    const PointerEventData data{event.position, event.position - held->lastPosition,
                                event.pointerId, held->pressPosition};
    held->lastPosition = event.position;
    // A copy, because a handler that disables the canvas destroys the held press while delivery is
    // still running.
    const Ref<SceneObject> target = held->target;
    if (const SceneObject* object = target.Get();
        object && CanvasGroup::EffectiveInteractable(*object))
        DeliverTo(target, [&](PointerHandler& h) { h.OnDrag(data); });
    // The move is kept even when the group is locked or the target is gone, because the press
    // belongs to this canvas.
    return true;
}

bool Canvas::HandleUp(const PointerEvent& event) {
    const auto held = std::find_if(presses_.begin(), presses_.end(), [&](const HeldPress& p) {
        return p.pointerId == event.pointerId;
    });
    if (held == presses_.end())
        return false;
    const HeldPress press = *held;
    presses_.erase(held);
    const PointerEventData data{event.position, event.position - press.lastPosition,
                                event.pointerId, press.pressPosition};
    // The release is delivered even if the group has been locked since the press, so a widget can
    // leave its pressed state; only the click requires an interactable group.
    DeliverTo(press.target, [&](PointerHandler& h) { h.OnPointerUp(data); });
    // The release handler may have hidden or destroyed the target; then there is no click.
    const SceneObject* object = press.target.Get();
    // The hit test runs again after the release handlers. It compares handler objects rather than
    // graphics, so pressing a button's label and releasing on its background still clicks.
    if (object && object->ActiveInHierarchy() && CanvasGroup::EffectiveInteractable(*object) &&
        TargetAt(event.position) == object)
        DeliverTo(press.target, [&](PointerHandler& h) { h.OnPointerClick(data); });
    return true;
}

} // namespace engine

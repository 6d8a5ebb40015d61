/*
 * Builds and updates debug widgets on demand, keyed by object name. Each Draw call looks the name
 * up in the list for its kind; on a miss it creates the object under the canvas, places it and
 * stores a reference, and then, new or found, it applies the current content. Callers can
 * therefore draw every frame without setting anything up first. The Remove calls take the
 * reference out of the list and destroy the object.
 */
#include "presentation/KelDebuggerCanvas.h"

#include "engine/core/Log.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "presentation/KelDebuggerProgress.h"

#include <algorithm>

namespace Kel::Utility::Debugger {

namespace {

// Returns the first live match, skipping empty references. Each kind has its own list, so a text
// and a toggle may share a name.
template <class T>
T* FindByName(const std::vector<engine::Ref<T>>& list, const std::string& name) {
    for (const engine::Ref<T>& widget : list)
        if (widget && widget->Owner().Name() == name)
            return widget.Get();
    return nullptr;
}

/// A debug widget only shows; it never takes the pointer from the game under it.
engine::Text* NewText(const std::string& name, engine::Transform* parent) {
    engine::SceneObject* object = engine::CreateObject(name, parent);
    object->AddComponent<engine::RectTransform>();
    auto* text = object->AddComponent<engine::Text>();
    text->SetAlignment(engine::Text::Alignment::UpperLeft);
    text->SetRaycastTarget(false);
    return text;
}

} // namespace

void KelDebuggerCanvas::SetupResources(std::shared_ptr<const engine::Sprite> background,
                                       std::shared_ptr<const engine::Sprite> standard,
                                       std::shared_ptr<const engine::Sprite> checkmark,
                                       std::shared_ptr<const engine::Sprite> knob) {
    UIresources.background = std::move(background);
    UIresources.standard = std::move(standard);
    UIresources.checkmark = std::move(checkmark);
    UIresources.knob = std::move(knob);
}

Anchor KelDebuggerCanvas::GetAnchor(Anchors anchor) {
    engine::Vector2 point{0.0f, 0.0f};
    switch (anchor) {
    case Anchors::TopLeft:
        point = {0.0f, 1.0f};
        break;
    case Anchors::TopMid:
        point = {0.5f, 1.0f};
        break;
    case Anchors::TopRight:
        point = {1.0f, 1.0f};
        break;
    case Anchors::MidLeft:
        point = {0.0f, 0.5f};
        break;
    case Anchors::Middle:
        point = {0.5f, 0.5f};
        break;
    case Anchors::MidRight:
        point = {1.0f, 0.5f};
        break;
    case Anchors::BottomLeft:
        point = {0.0f, 0.0f};
        break;
    case Anchors::BottomMid:
        point = {0.5f, 0.0f};
        break;
    case Anchors::BottomRight:
        point = {1.0f, 0.0f};
        break;
    }
    // With both anchors on one point, the size delta is the widget's whole size, and the position
    // is the offset of its pivot from that point. For TopLeft, a rect at (16, -640) starts 16
    // right of and 640 below the parent's top left corner.
    return {point, point, point};
}

void KelDebuggerCanvas::SetRectTransformAnchor(engine::RectTransform& rectTransform,
                                               Anchors anchor) {
    const Anchor placed = GetAnchor(anchor);
    rectTransform.SetAnchors(placed.min, placed.max);
    rectTransform.SetPivot(placed.pivot);
}

void KelDebuggerCanvas::Place(engine::SceneObject& widget, engine::Rect rect, Anchors anchor) {
    auto* rectTransform = widget.GetComponent<engine::RectTransform>();
    // A copied template may bring its own RectTransform, which is reused; a new toggle object has
    // none until here.
    if (!rectTransform)
        rectTransform = widget.AddComponent<engine::RectTransform>();
    SetRectTransformAnchor(*rectTransform, anchor);
    rectTransform->SetAnchoredPosition({rect.x, rect.y});
    rectTransform->SetSizeDelta({rect.width, rect.height});
}

void KelDebuggerCanvas::DrawText(const std::string& objectName, engine::Rect rect, Anchors anchor,
                                 const std::string& text, engine::Color clr, int fontSize,
                                 FontStyle style) {
    engine::Text* widget = FindByName(texts, objectName);
    // `rect` and `anchor` count only in this branch; passing others for an existing name does not
    // move the widget.
    if (!widget) {
        widget = NewText(objectName, &GetTransform());
        Place(widget->Owner(), rect, anchor);
        texts.emplace_back(widget);
    }
    widget->SetString(text);
    widget->SetColour(clr);
    widget->SetFontSize(static_cast<float>(fontSize));
    widget->SetBold(style == FontStyle::Bold);
}

void KelDebuggerCanvas::RemoveText(const std::string& objectName) {
    engine::Text* widget = FindByName(texts, objectName);
    if (!widget) {
        engine::Log::Info("'" + objectName + "' text not founded!");
        return;
    }
    // The reference leaves the list before the object is destroyed, while the pointer it is
    // compared with is still valid.
    std::erase_if(texts, [widget](const engine::Ref<engine::Text>& t) { return t == widget; });
    engine::Destroy(&widget->Owner());
}

void KelDebuggerCanvas::DrawToggle(const std::string& objectName, engine::Rect rect, Anchors anchor,
                                   bool enabled, const std::string& label) {
    engine::Toggle* toggle = FindByName(toggles, objectName);
    if (!toggle) {
        engine::SceneObject* object = engine::CreateObject(objectName, &GetTransform());
        Place(*object, rect, anchor);
        toggle = object->AddComponent<engine::Toggle>();
        // A square box at the left end with the check inside it, the label beside it.
        engine::SceneObject* box = engine::CreateObject("Background", &object->GetTransform());
        auto* boxRect = box->AddComponent<engine::RectTransform>();
        // Pinned to the middle of the row's left edge, with sides equal to the row's height.
        boxRect->SetAnchors({0, 0.5f}, {0, 0.5f});
        boxRect->SetPivot({0, 0.5f});
        boxRect->SetSizeDelta({rect.height, rect.height});
        auto* boxImage = box->AddComponent<engine::Image>();
        boxImage->SetSprite(UIresources.background);
        engine::SceneObject* mark = engine::CreateObject("Checkmark", &box->GetTransform());
        auto* markRect = mark->AddComponent<engine::RectTransform>();
        // Stretched over the box and then shrunk by a fifth of the height: in a 34-high row the
        // check is 27.2 wide and high.
        markRect->SetAnchors({0, 0}, {1, 1});
        markRect->SetSizeDelta({-rect.height * 0.2f, -rect.height * 0.2f});
        auto* check = mark->AddComponent<engine::Image>();
        check->SetSprite(UIresources.checkmark);
        check->SetRaycastTarget(false);
        toggle->SetCheckmark(check);
        engine::Text* caption = NewText("Label", &object->GetTransform());
        // Replaces the upper-left alignment set by NewText, so the caption lines up with the box,
        // which is centred on the row.
        caption->SetAlignment(engine::Text::Alignment::MiddleLeft);
        caption->SetFontSize(rect.height * 0.75f);
        auto* captionRect = caption->Owner().GetComponent<engine::RectTransform>();
        captionRect->SetAnchors({0, 0}, {1, 1});
        captionRect->SetPivot({0, 0.5f});
        // The caption starts 1.3 heights in and is narrowed by the same amount, so it still ends
        // at the row's right edge. In a 320 by 34 row it starts at 44.2, which is 10.2 past the
        // box, and is 275.8 wide.
        captionRect->SetSizeDelta({-rect.height * 1.3f, 0});
        captionRect->SetAnchoredPosition({rect.height * 1.3f, 0});
        toggles.emplace_back(toggle);
    }
    // Set without notifying, so that mirroring the caller's value on each draw does not count as a
    // change made by the user.
    toggle->SetIsOnWithoutNotify(enabled);
    // Only the first text found under the toggle takes the label; with none, the loop does
    // nothing.
    for (engine::Text* caption : toggle->Owner().GetComponentsInChildren<engine::Text>(true)) {
        caption->SetString(label);
        break;
    }
}

void KelDebuggerCanvas::DrawProgress(const std::string& objectName, engine::Rect rect,
                                     Anchors anchor, float value, float maxValue, bool showTitle) {
    KelDebuggerProgress* progress = FindByName(progressBars, objectName);
    if (!progress) {
        // A bar that already exists needs no template. On failure nothing is stored, so the next
        // draw of this name tries again and logs again.
        if (!progressTemplate || !progressTemplate->Valid()) {
            engine::Log::Error("KelDebuggerCanvas: no progress template to draw '" + objectName +
                               "' with");
            return;
        }
        engine::SceneObject* copy =
            engine::BuildCopy(*progressTemplate, &GetTransform(), nullptr, nullptr);
        // A failed copy and a copy without the component both end in the error below.
        progress = copy ? copy->GetComponent<KelDebuggerProgress>() : nullptr;
        if (!progress) {
            engine::Log::Error("KelDebuggerCanvas: the progress template carries no "
                               "KelDebuggerProgress");
            // Removes the unusable copy, which would otherwise stay on the canvas with no list
            // entry to find it by.
            if (copy)
                engine::Destroy(copy);
            return;
        }
        // Lookup goes by object name, so without this the next draw would miss the bar and build
        // another one.
        copy->SetName(objectName);
        Place(*copy, rect, anchor);
        progressBars.emplace_back(progress);
    }
    // Setup takes the maximum before the value, the reverse of this method's own parameters.
    progress->Setup(objectName, maxValue, value, showTitle);
}

void KelDebuggerCanvas::RemoveProgress(const std::string& objectName) {
    KelDebuggerProgress* progress = FindByName(progressBars, objectName);
    if (!progress) {
        engine::Log::Info("'" + objectName + "' progress not founded!");
        return;
    }
    // Same order as in RemoveText: first out of the list, then destroyed.
    std::erase_if(progressBars,
                  [progress](const engine::Ref<KelDebuggerProgress>& p) { return p == progress; });
    engine::Destroy(&progress->Owner());
}

} // namespace Kel::Utility::Debugger

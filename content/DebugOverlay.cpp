/*
 * Builds the developer's overlay out of scene objects and hands its parts to a single
 * DebugReadout. AddDebugOverlay makes one parent object with two canvases below it, one for the
 * frame timings and one for the debug readings, and leaves both inactive. The readout receives the
 * timings object, the debug canvas, the resolution component and a list of readings, each a label
 * paired with a function that fetches the value when called. Progress rows come from a template
 * whose builder wires a title and a slider into KelDebuggerProgress.
 */
#include "content/DebugOverlay.h"

#include "core/Preferences.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "game/archery/ArrowController.h"
#include "game/enemies/EnemyBase.h"
#include "presentation/DebugReadout.h"
#include "presentation/DynamicResolution.h"
#include "presentation/FPSDisplay.h"
#include "presentation/KelDebuggerCanvas.h"
#include "presentation/KelDebuggerProgress.h"

#include <cstdio>
#include <memory>
#include <string>

namespace content {

namespace {

using Kel::Utility::Debugger::DebugReadout;
using Kel::Utility::Debugger::KelDebuggerCanvas;
using Kel::Utility::Debugger::KelDebuggerProgress;

// Above every panel, so the readings are never covered.
constexpr int OverlaySortOrder = 50;
// The frame-timing labels: upper left, a fiftieth of the screen's height, dark blue.
constexpr float ReferenceHeight = 1920.0f;
// Works out to 1920 * 2 / 100 = 38.4 units; the label heights and the step between the labels are
// derived from it.
constexpr float LabelFontSize = ReferenceHeight * 2 / 100;
constexpr engine::Color LabelColour{0.0f, 0.0f, 0.5f, 1.0f};
// Below the game panel's counters and the skill row, so neither is covered.
constexpr float TimingsTop = 500.0f;

// Returns the object rather than the canvas, because the caller adds children to it and switches
// it on and off as a whole.
engine::SceneObject* AddCanvas(const std::string& name, engine::SceneObject& root) {
    engine::SceneObject* object = engine::CreateObject(name, &root.GetTransform());
    object->AddComponent<engine::Canvas>()->SetSortOrder(OverlaySortOrder);
    return object;
}

// The label hangs from the top edge of its parent and stretches with its width. The y argument is
// a distance downwards, hence the minus sign below. The caller states the number of lines because
// the height is fixed here: one line gets 38.4 * 1.3 = 49.92 units, two get 99.84.
engine::Text* AddLabel(engine::SceneObject& parent, const std::string& name, float y, int lines) {
    engine::SceneObject* object = engine::CreateObject(name, &parent.GetTransform());
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0, 1}, {1, 1});
    rect->SetPivot({0, 1});
    rect->SetAnchoredPosition({100, -y});
    // The width is the parent's less 100, which matches the left offset of 100, so the label ends
    // at the parent's right edge.
    rect->SetSizeDelta({-100, LabelFontSize * 1.3f * static_cast<float>(lines)});
    auto* text = object->AddComponent<engine::Text>();
    text->SetFontSize(LabelFontSize);
    text->SetColour(LabelColour);
    text->SetAlignment(engine::Text::Alignment::UpperLeft);
    text->SetRaycastTarget(false);
    return text;
}

// The title takes the left 45 percent of the row and the bar the rest, so both use 0.45 as their
// shared edge; change the two together. The builder captures nothing and so depends on nothing
// local to this function.
std::shared_ptr<const engine::ObjectTemplate> ProgressTemplate() {
    return std::make_shared<engine::ObjectTemplate>(
        "Debug Progress", [](engine::SceneObject& root) {
            root.AddComponent<engine::RectTransform>();
            auto* progress = root.AddComponent<KelDebuggerProgress>();
            engine::SceneObject* bar = engine::CreateObject("Bar", &root.GetTransform());
            auto* barRect = bar->AddComponent<engine::RectTransform>();
            barRect->SetAnchors({0.45f, 0.2f}, {1, 0.8f});
            barRect->SetSizeDelta({0, 0});
            bar->AddComponent<engine::Image>()->SetColour({0, 0, 0, 0.5f});
            engine::SceneObject* fill = engine::CreateObject("Fill", &bar->GetTransform());
            auto* fillRect = fill->AddComponent<engine::RectTransform>();
            fillRect->SetSizeDelta({0, 0});
            fill->AddComponent<engine::Image>()->SetColour({1.0f, 0.6f, 0.2f, 1});
            auto* slider = bar->AddComponent<engine::Slider>();
            // The slider only displays progress, so the user must not be able to drag it.
            slider->SetInteractable(false);
            slider->SetFillRect(fillRect);
            progress->slider = slider;
            engine::SceneObject* title = engine::CreateObject("Title", &root.GetTransform());
            auto* titleRect = title->AddComponent<engine::RectTransform>();
            titleRect->SetAnchors({0, 0}, {0.45f, 1});
            titleRect->SetSizeDelta({0, 0});
            auto* text = title->AddComponent<engine::Text>();
            text->SetFontSize(26);
            text->SetBold(true);
            text->SetColour({1.0f, 1.0f, 0.55f, 1.0f});
            text->SetAlignment(engine::Text::Alignment::MiddleLeft);
            text->SetRaycastTarget(false);
            progress->title = text;
        });
}

std::string Whole(std::size_t count) {
    return std::to_string(count);
}

// T has to be named by the caller, while the predicate's type is deduced. The scenes are searched
// again on each call, so no component pointers are kept between readings.
template <class T, class Live>
std::size_t CountLive(Live live) {
    std::size_t count = 0;
    for (T* component : engine::Runtime::Current().Scenes().FindAll<T>())
        if (live(*component))
            ++count;
    return count;
}

// The functions capture nothing and ask for the current runtime or the preferences when they run,
// so the list can outlive this call without its values going stale.
std::vector<DebugReadout::Reading> Readings() {
    return {
        {"Frame time",
         [] {
             // The factor of 1000 turns seconds into milliseconds: a delta of 0.0167 reads "16.7
             // ms".
             char text[32];
             std::snprintf(text, sizeof text, "%.1f ms",
                           engine::Runtime::Current().GetTime().RealDelta() * 1000.0);
             return std::string(text);
         }},
        {"Enemies",
         [] {
             // An enemy whose health has reached zero is not counted, even if its object is still
             // found.
             return Whole(CountLive<Kel::Bowline::EnemyBase>(
                 [](const Kel::Bowline::EnemyBase& enemy) { return enemy.Health > 0.0f; }));
         }},
        {"Arrows",
         [] {
             return Whole(CountLive<Kel::Bowline::ArrowController>(
                 [](const Kel::Bowline::ArrowController&) { return true; }));
         }},
        {"Time scale",
         [] {
             char text[16];
             std::snprintf(text, sizeof text, "%.2f",
                           engine::Runtime::Current().GetTime().TimeScale());
             return std::string(text);
         }},
        // "Level" counts the levels completed; the one being played is the next.
        {"Level", [] { return std::to_string(Kel::Data::Preferences().GetInt("Level") + 1); }},
    };
}

} // namespace

void AddDebugOverlay(engine::SceneObject& root) {
    engine::SceneObject* overlay = engine::CreateObject("Debug Overlay", &root.GetTransform());
    auto* readout = overlay->AddComponent<DebugReadout>();

    // Measuring and stepping the render scale go on whether or not the timings are shown.
    engine::SceneObject* timings = AddCanvas("Frame Timings", *overlay);
    auto* display = overlay->AddComponent<FPSDisplay>();
    display->label = AddLabel(*timings, "FPS Display", TimingsTop, 1);
    auto* resolution = overlay->AddComponent<DynamicResolution>();
    // Starts at 500 + 38.4 * 1.5 = 557.6, just below the first label, which ends at 549.92.
    resolution->label = AddLabel(*timings, "Resolution", TimingsTop + LabelFontSize * 1.5f, 2);
    timings->SetActive(false);
    readout->frameTimings = timings;
    readout->resolution = resolution;

    engine::SceneObject* debug = AddCanvas("Debug Canvas", *overlay);
    auto* canvas = debug->AddComponent<KelDebuggerCanvas>();
    canvas->SetupResources(engine::SpriteFactory::RoundedRect(64, 64, 12, {0, 0, 0, 0.6f}),
                           engine::SpriteFactory::RoundedRect(64, 64, 12, {1, 1, 1, 0.85f}),
                           engine::SpriteFactory::CheckMark(64, {0.2f, 0.7f, 0.3f, 1}),
                           engine::SpriteFactory::Circle(24));
    canvas->progressTemplate = ProgressTemplate();
    // Unlike the timing components, KelDebuggerCanvas sits on the very object that is switched off
    // here, so it goes inactive together with its canvas.
    debug->SetActive(false);
    readout->canvas = canvas;
    readout->readings = Readings();
}

} // namespace content

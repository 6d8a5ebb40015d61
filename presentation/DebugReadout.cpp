/*
 * Refreshes the debug display once per frame from DisplayOptions. OnFrame passes the frame-timings
 * switch to its object and to the render-scale label, then shows or hides the canvas, and calls
 * Draw only while the overlay is on. Draw submits each row again by name, so the canvas creates a
 * widget on the first pass and updates it after that.
 */
#include "presentation/DebugReadout.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "presentation/DisplayOptions.h"
#include "presentation/DynamicResolution.h"
#include "presentation/KelDebuggerCanvas.h"

namespace Kel::Utility::Debugger {

namespace {

constexpr float LineHeight = 34.0f;
constexpr float Left = 16.0f;
constexpr float Top = -640.0f; // below the frame timings
constexpr int FontSize = 26;
constexpr engine::Color Ink{1.0f, 1.0f, 0.55f, 1.0f};

// Acts on a change only, so an object already in the wanted state gets no SetActive call in each
// frame.
void ShowIf(engine::SceneObject& object, bool shown) {
    if (object.ActiveSelf() != shown)
        object.SetActive(shown);
}

} // namespace

void DebugReadout::OnFrame() {
    const DisplayOptions& options = DisplayOptions::Current();
    if (frameTimings)
        ShowIf(*frameTimings, options.frameTimings);
    if (resolution)
        resolution->displayFPS = options.frameTimings;
    if (!canvas)
        return;
    ShowIf(canvas->Owner(), options.debugOverlay);
    if (options.debugOverlay)
        Draw();
}

void DebugReadout::Draw() {
    float y = Top;
    for (const Reading& reading : readings) {
        // The reading's name is also the widget's key, so names must differ: two equal ones would
        // write to the same text. An unset `read` shows as an empty value, since calling an empty
        // std::function throws.
        canvas->DrawText(reading.name, {Left, y, 500.0f, LineHeight}, Anchors::TopLeft,
                         reading.name + ": " + (reading.read ? reading.read() : std::string()), Ink,
                         FontSize, KelDebuggerCanvas::FontStyle::Bold);
        // Heights grow upwards from the anchor, so the next row down is a smaller y: -640, then
        // -674.
        y -= LineHeight;
    }
    const DisplayOptions& options = DisplayOptions::Current();
    canvas->DrawToggle("Frame timings", {Left, y, 320.0f, LineHeight}, Anchors::TopLeft,
                       options.frameTimings, "Frame timings");
    y -= LineHeight;
    canvas->DrawToggle("Reduced motion", {Left, y, 320.0f, LineHeight}, Anchors::TopLeft,
                       DisplayOptions::MotionReduced(), "Reduced motion");
    y -= LineHeight + 8.0f;
    const float milliseconds = engine::Runtime::Current().GetTime().RealDelta() * 1000.0f;
    canvas->DrawProgress("Frame ms", {Left, y, 320.0f, LineHeight}, Anchors::TopLeft, milliseconds,
                         frameBarMilliseconds, true);
}

} // namespace Kel::Utility::Debugger

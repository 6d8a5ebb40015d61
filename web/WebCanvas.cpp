/*
 * Opens a WebGL 2 context on the page's canvas, keeps the canvas's pixel size in step with the
 * page and turns touch and mouse events into pointer input. Open registers callbacks that carry a
 * raw pointer to the object it returns, so they must be gone before that object is. UpdateSize
 * records the page size and the pixel size, and ToPixels scales event positions by the two.
 */
#include "web/WebCanvas.h"

#include <algorithm>
#include <cmath>

namespace web {

std::unique_ptr<WebCanvas> WebCanvas::Open(engine::PointerInput& pointer, std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    // The renderer smooths the world itself where the driver is fast enough.
    attributes.antialias = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(Selector, &attributes);
    // A valid handle is above 0; anything else is the error code reported here.
    if (context <= 0) {
        error = "this browser cannot give the game a WebGL 2 context (error " +
                std::to_string(static_cast<long>(context)) + ")";
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    std::unique_ptr<WebCanvas> canvas(new WebCanvas(pointer, context));
    // Measured before the callbacks are registered, so the first event already has sizes to scale
    // by.
    canvas->UpdateSize();
    WebCanvas* self = canvas.get();
    // Touches are taken whole (returning true prevents the page's default): no scrolling,
    // zooming or mouse events made up from them.
    emscripten_set_touchstart_callback(Selector, self, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(Selector, self, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(Selector, self, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(Selector, self, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(Selector, self, EM_TRUE, OnMouse);
    // The canvas fills the page, so its own events see every drag and release.
    emscripten_set_mousemove_callback(Selector, self, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(Selector, self, EM_TRUE, OnMouse);
    return canvas;
}

WebCanvas::~WebCanvas() {
    // The listeners go first because they point at this object. The call removes all of the
    // program's HTML5 listeners, not just those of this canvas.
    emscripten_html5_remove_all_event_listeners();
    emscripten_webgl_destroy_context(context_);
}

bool WebCanvas::UpdateSize() {
    double cssWidth = 0;
    double cssHeight = 0;
    emscripten_get_element_css_size(Selector, &cssWidth, &cssHeight);
    const double device = emscripten_get_device_pixel_ratio();
    // With a device ratio of 3 and a limit of 2, an element of 400 by 800 CSS pixels gets a canvas
    // of 800 by 1600.
    const double ratio = std::min(device > 0 ? device : 1.0, ratioLimit_);
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    // Stored even when the pixel size turns out unchanged: rounding can hide a small change of the
    // CSS size, and ToPixels divides by it.
    cssWidth_ = cssWidth;
    cssHeight_ = cssHeight;
    ratio_ = ratio;
    if (width == width_ && height == height_)
        return false;
    width_ = width;
    height_ = height;
    // Reached only on a real change, because setting a canvas's size clears it.
    emscripten_set_canvas_element_size(Selector, width, height);
    return true;
}

engine::Vector2 WebCanvas::ToPixels(long x, long y) const {
    // Uses the real pixel size, not ratio_, so rounding and the minimum of 1 are included: 800
    // pixels over 400 CSS pixels put a touch at 100 on pixel 200.
    const double sx = cssWidth_ > 0 ? width_ / cssWidth_ : 1.0;
    const double sy = cssHeight_ > 0 ? height_ / cssHeight_ : 1.0;
    return {static_cast<float>(x * sx), static_cast<float>(y * sy)};
}

EM_BOOL WebCanvas::OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    auto* canvas = static_cast<WebCanvas*>(self);
    // A cancelled touch counts as a release, so a finger the browser takes away does not stay
    // down.
    const engine::PointerPhase phase =
        type == EMSCRIPTEN_EVENT_TOUCHSTART  ? engine::PointerPhase::Down
        : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? engine::PointerPhase::Move
                                             : engine::PointerPhase::Up;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The event also lists fingers that did not change; pushing those would repeat their
        // phase.
        if (!touch.isChanged)
            continue;
        // The remainder is at most 0x7ffffffd, so adding 1 still fits an int; identifier 0 becomes
        // 1.
        canvas->pointer_.Push({phase, canvas->ToPixels(touch.targetX, touch.targetY),
                               static_cast<int>(touch.identifier % 0x7ffffffe) + 1});
    }
    return EM_TRUE;
}

EM_BOOL WebCanvas::OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
    auto* canvas = static_cast<WebCanvas*>(self);
    engine::PointerPhase phase = engine::PointerPhase::Move;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        if (event->button != 0)
            return EM_FALSE;
        canvas->mouseDown_ = true;
        phase = engine::PointerPhase::Down;
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
        // A release counts only after a press seen here, so no Up is pushed without its Down.
        if (event->button != 0 || !canvas->mouseDown_)
            return EM_FALSE;
        canvas->mouseDown_ = false;
        phase = engine::PointerPhase::Up;
    } else if (!canvas->mouseDown_) {
        // Movement without a press is not input for the game and is left to the page.
        return EM_FALSE;
    }
    canvas->pointer_.Push(
        {phase, canvas->ToPixels(event->targetX, event->targetY), MousePointerId});
    return EM_TRUE;
}

} // namespace web

#pragma once

#include "engine/input/PointerInput.h"

#include <emscripten/html5.h>

#include <memory>
#include <string>

namespace web {

/// The page's canvas with its WebGL 2 context, current while it lives. Keeps the canvas's
/// pixel size at its size on the page times the device pixel ratio (at most the limit given),
/// so the picture is sharp on a phone, and turns its touches and left-button mouse presses into the
/// same pointer events, in canvas pixels with the origin top left.
class WebCanvas {
public:
    static constexpr const char* Selector = "#canvas";
    /// The mouse is pointer 0, as on the desktop; a finger is its touch identifier plus one.
    static constexpr int MousePointerId = 0;

    /// The canvas with its context, or nullptr with `error` saying why (no WebGL 2).
    static std::unique_ptr<WebCanvas> Open(engine::PointerInput& pointer, std::string& error);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    /// Follows the page's layout: sets the canvas's pixel size and returns whether it changed.
    bool UpdateSize();
    /// The most canvas pixels per page point, whatever the device's ratio; applied at the next
    /// UpdateSize().
    void LimitPixelRatio(double limit) { ratioLimit_ = limit; }
    /// Canvas pixels per page point now.
    double PixelRatio() const { return ratio_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    WebCanvas(engine::PointerInput& pointer, EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context)
        : pointer_(pointer), context_(context) {}

    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
    engine::Vector2 ToPixels(long x, long y) const;

    engine::PointerInput& pointer_;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_;
    int width_ = 0;
    int height_ = 0;
    double cssWidth_ = 0;
    double cssHeight_ = 0;
    double ratioLimit_ = 1e9;
    double ratio_ = 1;
    bool mouseDown_ = false;
};

} // namespace web
